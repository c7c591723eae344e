/*
 * Lists, deletes, renames, creates and moves NAS entries by sending named parameters through
 * nas_request and turning the reply into a Result or Status. Listings and move tasks are parsed
 * into the *Wire structs, whose record() tells the parser which members to read and where to store
 * them; the simple changes go through send_change, which keeps just the Status that nas_call draws
 * from the reply. nas_list_folder moves the wire data into a NasListing, so callers never see wire
 * types. A move has two ordered steps: the start reply yields the task id, and the status is then
 * polled with that id.
 */
#include "api/nas_files.hpp"

#include <date/date.h>
#include <fmt/format.h>

#include <algorithm>

namespace tarvane::api {
namespace {

constexpr std::string_view list_api = "SYNO.FileStation.List";
// 9999-12-31T23:59:59Z
constexpr std::int64_t last_four_digit_second = 253402300799;

struct TimeWire {
  std::optional<std::int64_t> mtime;
  // The table is a function-local static: built once, on the first call, with thread-safe
  // initialisation. The other wire types follow the same pattern.
  static const strict::Record<TimeWire>& record() {
    static const strict::Record<TimeWire> r{"TimeWire", {strict::optional_field("mtime", &TimeWire::mtime)}};
    return r;
  }
};

struct FileAdditionalWire {
  std::optional<std::uint64_t> size;
  std::optional<TimeWire> time;
  static const strict::Record<FileAdditionalWire>& record() {
    static const strict::Record<FileAdditionalWire> r{"FileAdditionalWire",
                                                      {strict::optional_field("size", &FileAdditionalWire::size),
                                                       strict::optional_field("time", &FileAdditionalWire::time)}};
    return r;
  }
};

// A file must bring name, path and isdir, while `additional` may be missing; nas_list_folder then
// leaves size and modified empty.
struct FileWire {
  std::string name;
  std::string path;
  bool isdir = false;
  std::optional<FileAdditionalWire> additional;
  static const strict::Record<FileWire>& record() {
    static const strict::Record<FileWire> r{
        "FileWire",
        {strict::field("name", &FileWire::name), strict::field("path", &FileWire::path),
         strict::field("isdir", &FileWire::isdir), strict::optional_field("additional", &FileWire::additional)}};
    return r;
  }
};

struct ListWire {
  std::uint64_t total = 0;
  std::uint64_t offset = 0;
  std::vector<FileWire> files;
  static const strict::Record<ListWire>& record() {
    static const strict::Record<ListWire> r{
        "ListWire",
        {strict::field("total", &ListWire::total), strict::field("offset", &ListWire::offset),
         strict::field("files", &ListWire::files)}};
    return r;
  }
};

// There is no isdir here, so nas_list_folder enters each share as a folder.
struct ShareWire {
  std::string name;
  std::string path;
  std::optional<FileAdditionalWire> additional;
  static const strict::Record<ShareWire>& record() {
    static const strict::Record<ShareWire> r{
        "ShareWire",
        {strict::field("name", &ShareWire::name), strict::field("path", &ShareWire::path),
         strict::optional_field("additional", &ShareWire::additional)}};
    return r;
  }
};

struct ListShareWire {
  std::uint64_t total = 0;
  std::uint64_t offset = 0;
  std::vector<ShareWire> shares;
  static const strict::Record<ListShareWire>& record() {
    static const strict::Record<ListShareWire> r{
        "ListShareWire",
        {strict::field("total", &ListShareWire::total), strict::field("offset", &ListShareWire::offset),
         strict::field("shares", &ListShareWire::shares)}};
    return r;
  }
};

struct TaskWire {
  std::string taskid;
  static const strict::Record<TaskWire>& record() {
    static const strict::Record<TaskWire> r{"TaskWire", {strict::field("taskid", &TaskWire::taskid)}};
    return r;
  }
};

// DSM 7 reports a failed move as finished, with the causes in `errors`.
struct TaskStatusWire {
  bool finished = false;
  // Filled from the wire member `errors`, which read_first_error_code reduces to one code.
  // nas_copy_move looks at it only once `finished` is true; no code then means success.
  std::optional<std::uint32_t> first_error_code;
  static const strict::Record<TaskStatusWire>& record() {
    static const strict::Record<TaskStatusWire> r{
        "TaskStatusWire",
        {strict::field("finished", &TaskStatusWire::finished),
         strict::optional_field("errors", &TaskStatusWire::first_error_code, read_first_error_code)}};
    return r;
  }
};

// The time can be absent at three levels, and each must be tested before the next is dereferenced.
// A time that is present can still give none when nas_modified_text finds it out of range.
std::optional<std::string> modified_of(const std::optional<FileAdditionalWire>& additional) {
  if (!additional || !additional->time || !additional->time->mtime) return std::nullopt;
  return nas_modified_text(*additional->time->mtime);
}

std::string sort_by_name(NasSortKey key, bool shares) {
  switch (key) {
    // Shares are listed without a size, so a sort by size falls back to the name there.
    case NasSortKey::size: return shares ? "name" : "size";
    case NasSortKey::modified: return "mtime";
    case NasSortKey::name: break;
  }
  return "name";
}

// Builds the paging and sorting parameters common to both listings. The numbers go as bare digits,
// the two texts through filestation_string_param.
NasParams sort_params(std::uint64_t offset, std::uint64_t limit, NasSortKey key, NasSortDirection direction,
                      bool shares) {
  return {{"offset", std::to_string(offset)},
          {"limit", std::to_string(limit)},
          {"sort_by", filestation_string_param(sort_by_name(key, shares))},
          {"sort_direction", filestation_string_param(direction == NasSortDirection::ascending ? "asc" : "desc")}};
}

// Wire can't be deduced from the arguments, so callers name it; it must match the method:
// ListShareWire for "list_share", ListWire for "list". A failed request and a reply that doesn't
// parse both come back as the failed Result.
template <class Wire>
Result<Wire> list_request(const NasSession& session, std::string_view method, const NasParams& params) {
  auto reply = nas_request(session, list_api, 2, method, params);
  if (!reply) return fail(reply);
  return parse_nas_data<Wire>(nas_reply_text(*reply));
}

// For requests whose reply carries no data the caller needs: a transport failure is passed on,
// otherwise nas_call decides between success and failure.
Status send_change(const NasSession& session, std::string_view api, std::uint32_t version, std::string_view method,
                   const NasParams& params) {
  auto reply = nas_request(session, api, version, method, params);
  if (!reply) return fail(reply);
  return nas_call(*reply);
}

}  // namespace

std::optional<std::string> nas_modified_text(std::int64_t mtime) {
  // Zero and below count as unknown. The upper bound keeps the year at four digits, as RFC 3339
  // demands: one second more would be the year 10000.
  if (mtime <= 0 || mtime > last_four_digit_second) return std::nullopt;
  const date::sys_seconds instant{std::chrono::seconds(mtime)};
  // The instant has whole seconds, so %S prints no fraction, and sys_seconds is UTC, so the offset
  // can be literal text. 86400 gives "1970-01-02T00:00:00+00:00".
  return date::format("%Y-%m-%dT%H:%M:%S+00:00", instant);
}

Result<NasListing> nas_list_folder(const NasSession& session, const std::string& full_path, std::uint64_t offset,
                                   std::uint64_t limit, NasSortKey key, NasSortDirection direction) {
  NasListing listing{.path = full_path};
  // The root holds shared folders, not files, and they need another method with another reply
  // shape. Only the exact text "/" takes this branch.
  if (full_path == "/") {
    NasParams params = sort_params(offset, limit, key, direction, true);
    params.emplace_back("additional", filestation_array_param({"time"}));
    auto wire = list_request<ListShareWire>(session, "list_share", params);
    if (!wire) return fail(wire);
    listing.total = wire->total;
    // Total and offset are those of the reply, not the requested ones; total can exceed the number
    // of entries when `limit` cuts the page.
    listing.offset = wire->offset;
    for (ShareWire& share : wire->shares) {
      listing.entries.push_back(
          NasEntry{std::move(share.name), std::move(share.path), true, std::nullopt, modified_of(share.additional)});
    }
    return listing;
  }
  NasParams params{{"folder_path", filestation_string_param(full_path)}};
  for (auto& param : sort_params(offset, limit, key, direction, false)) params.push_back(std::move(param));
  params.emplace_back("additional", filestation_array_param({"size", "time"}));
  auto wire = list_request<ListWire>(session, "list", params);
  if (!wire) return fail(wire);
  listing.total = wire->total;
  listing.offset = wire->offset;
  for (FileWire& file : wire->files) {
    std::optional<std::uint64_t> size;
    // Whatever size is reported for a folder is dropped, which keeps NasEntry's rule that folders
    // have none.
    if (file.additional && !file.isdir) size = file.additional->size;
    listing.entries.push_back(
        NasEntry{std::move(file.name), std::move(file.path), file.isdir, size, modified_of(file.additional)});
  }
  return listing;
}

// All paths travel in one request as an array, so there is a single Status for the whole set, not
// one for each path.
Status nas_delete(const NasSession& session, const std::vector<std::string>& full_paths) {
  return send_change(session, "SYNO.FileStation.Delete", 2, "delete",
                     {{"path", filestation_array_param(full_paths)}, {"recursive", "true"}});
}

// Path and new name are both sent as arrays, here of one element each, so the two stay paired.
Status nas_rename(const NasSession& session, const std::string& full_path, const std::string& new_name) {
  return send_change(session, "SYNO.FileStation.Rename", 2, "rename",
                     {{"path", filestation_array_param({full_path})}, {"name", filestation_array_param({new_name})}});
}

Status nas_create_folder(const NasSession& session, const std::string& full_folder, const std::string& name) {
  return send_change(
      session, "SYNO.FileStation.CreateFolder", 2, "create",
      {{"folder_path", filestation_array_param({full_folder})}, {"name", filestation_array_param({name})}});
}

Status nas_copy_move(const NasSession& session, const std::vector<std::string>& full_paths,
                     const std::string& destination, const Sleeper& sleep) {
  using std::chrono::milliseconds;
  constexpr milliseconds first_wait{100};
  constexpr milliseconds longest_wait{2000};
  constexpr milliseconds wait_limit{300000};
  constexpr std::string_view api = "SYNO.FileStation.CopyMove";
  auto started = nas_request(session, api, 3, "start",
                             {{"path", filestation_array_param(full_paths)},
                              {"dest_folder_path", filestation_string_param(destination)},
                              {"remove_src", "true"}});
  if (!started) return fail(started);
  // From here on the task runs on the NAS by itself, so a failure returned below does not mean
  // that the move has stopped.
  auto task = parse_nas_data<TaskWire>(nas_reply_text(*started));
  if (!task) return fail(task);
  const NasParams status_params{{"taskid", filestation_string_param(task->taskid)}};
  std::chrono::milliseconds waited{0};
  std::chrono::milliseconds next_wait = first_wait;
  while (true) {
    auto reply = nas_request(session, api, 3, "status", status_params);
    if (!reply) return fail(reply);
    auto status = parse_nas_data<TaskStatusWire>(nas_reply_text(*reply));
    if (!status) return fail(status);
    // Finished alone is not success: a recorded error code turns it into a failure.
    if (status->finished) {
      if (status->first_error_code) return fail(map_filestation_error_code(*status->first_error_code));
      return {};
    }
    // Tested after a status request, so the last wait is still followed by one more look. The
    // waits 100, 200, 400, 800 and 1600 ms sum to 3100; with 149 more of 2000 ms the sum reaches
    // 301100 and the task times out. Only waits are counted, not the time the requests take.
    if (waited >= wait_limit) return fail(ErrorCode::nasTaskTimedOut, task->taskid);
    sleep(next_wait);
    waited += next_wait;
    next_wait = std::min(next_wait * 2, longest_wait);
  }
}

}  // namespace tarvane::api
