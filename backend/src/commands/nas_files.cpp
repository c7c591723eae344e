/*
 * Runs the interface's folder commands against the NAS and turns the results into JSON with
 * root-relative paths. Commands check their text arguments first, then hand lambdas to
 * run_nas_frame, which supplies a copy of the live session and may run a lambda a second time
 * after a new sign-in. Paths are therefore resolved inside the lambdas, against the session they
 * are given. Changing commands go through change_and_list, which adds the refreshed listing, while
 * listing and downloading pass no change and count as reads. The connection test stands apart: it
 * signs in by itself and leaves the live session alone.
 */
#include "commands/nas_files.hpp"

#include "api/nas_auth.hpp"
#include "api/nas_transfer.hpp"
#include "commands/nas_rules.hpp"
#include "commands/nas_session.hpp"
#include "core/encoding.hpp"
#include "core/input_record.hpp"

namespace tarvane {
namespace {

using api::NasSession;

// The listing of a changing command, with the root of the copy it ran on.
struct RootedListing {
  // Kept beside the listing because the frame may have switched to a renewed session, and the
  // entry paths can only be stripped with the root they were listed under.
  std::string root;
  api::NasListing listing;
};

// Stops at the first path that does not resolve, so callers send either the whole list or nothing.
// Order and duplicates are kept, and an empty input gives an empty list.
Result<std::vector<std::string>> resolve_all(const std::string& root, const std::vector<std::string>& paths) {
  std::vector<std::string> full;
  for (const std::string& path : paths) {
    auto resolved = resolve_nas_path(root, path);
    if (!resolved) return fail(resolved);
    full.push_back(std::move(*resolved));
  }
  return full;
}

// The shown folder as the browser lists it, on the copy the work ran on.
Result<RootedListing> list_shown_folder(const NasSession& session, const NasListQueryDto& query, const NasSort& sort) {
  auto folder = resolve_nas_path(session.root, query.path);
  if (!folder) return fail(folder);
  auto listing = api::nas_list_folder(session, *folder, query.offset, query.limit, sort.key, sort.direction);
  if (!listing) return fail(listing);
  // Root and listing come from the same session here; taking the root from the live slot later
  // could pair the paths with another root.
  return RootedListing{session.root, std::move(*listing)};
}

// A change, then the refreshed listing of the shown folder. The query's
// folder is resolved before the change is sent, so a bad one changes nothing.
Result<Json> change_and_list(AppState& state, const NasListQueryDto& query, const NasSort& sort,
                             const std::function<Status(const NasSession&, const std::string& folder)>& change) {
  // The frame runs the first lambda as the change and the second as the read. The folder is
  // resolved in both, since only the session passes between them.
  auto listed = run_nas_frame<RootedListing>(
      state,
      [&](const NasSession& session) -> Status {
        auto folder = resolve_nas_path(session.root, query.path);
        if (!folder) return fail(folder);
        return change(session, *folder);
      },
      [&](const NasSession& session) { return list_shown_folder(session, query, sort); });
  // An error here does not prove that nothing changed: the listing is read after the change, so a
  // failed read is reported even when the change went through.
  if (!listed) return fail(listed);
  return relativize_nas_listing(listed->root, listed->listing);
}

// A delete, rename or move of the root itself would act on the whole
// configured folder.
Status refuse_root_source(const std::string& path) {
  // Catches "", "/" and "./." before a session is even copied. A path with ".." passes this test
  // and is refused later by resolve_nas_path.
  if (names_nas_root(path)) return fail(ErrorCode::invalidRequestData, path);
  return {};
}

// A NUL byte would cut the path short at the system call.
Status refuse_nul(const std::string& local_path, std::string_view argument) {
  // The error carries the argument's name, such as "localPath", and not the path itself.
  if (local_path.find('\0') != std::string::npos) return fail(ErrorCode::invalidRequestData, std::string(argument));
  return {};
}

// The path goes out relative to the root, so the interface can send it back unchanged in a later
// command. A missing size or time becomes null, which keeps it apart from a real 0.
Json entry_dto(const std::string& root, const api::NasEntry& entry) {
  return Json{{"name", entry.name},
              {"path", strip_nas_root(root, entry.path)},
              {"isDir", entry.is_dir},
              {"size", entry.size ? Json(*entry.size) : Json(nullptr)},
              {"modified", entry.modified ? Json(*entry.modified) : Json(nullptr)}};
}

}  // namespace

// Reads the fields in a fixed order and reports the first bad one. The sort texts are only
// required to be present here; parse_nas_sort decides whether they are known.
std::expected<NasListQueryDto, std::string> NasListQueryDto::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct NasListQueryDto");
  auto path = record::required_text(value, "path");
  if (!path) return std::unexpected(path.error());
  std::uint64_t numbers[2] = {};
  const std::string_view number_keys[] = {"offset", "limit"};
  // The two arrays run in step: numbers[0] holds "offset" and numbers[1] holds "limit".
  for (int i = 0; i < 2; ++i) {
    const Json* number = record::field(value, number_keys[i]);
    if (number == nullptr) return std::unexpected("missing field `" + std::string(number_keys[i]) + "`");
    auto read = record::unsigned_number(*number);
    if (!read) return std::unexpected(read.error());
    numbers[i] = *read;
  }
  auto sort_by = record::required_text(value, "sortBy");
  if (!sort_by) return std::unexpected(sort_by.error());
  auto sort_direction = record::required_text(value, "sortDirection");
  if (!sort_direction) return std::unexpected(sort_direction.error());
  // Filled by position, so the order must follow the struct's declaration. Swapping offset and
  // limit would still compile.
  return NasListQueryDto{std::move(*path), numbers[0], numbers[1], std::move(*sort_by), std::move(*sort_direction)};
}

// Commands call this before entering the frame, so an unknown sort text fails before a change is
// sent. The match is case-sensitive ("Name" is refused), and the key is checked before the
// direction.
Result<NasSort> parse_nas_sort(const NasListQueryDto& query) {
  NasSort sort;
  if (query.sort_by == "name")
    sort.key = api::NasSortKey::name;
  else if (query.sort_by == "size")
    sort.key = api::NasSortKey::size;
  else if (query.sort_by == "modified")
    sort.key = api::NasSortKey::modified;
  else
    return fail(ErrorCode::invalidRequestData, query.sort_by);
  if (query.sort_direction == "asc")
    sort.direction = api::NasSortDirection::ascending;
  else if (query.sort_direction == "desc")
    sort.direction = api::NasSortDirection::descending;
  else
    return fail(ErrorCode::invalidRequestData, query.sort_direction);
  return sort;
}

// With root "/share", the entry "/share/a/b.txt" goes out as "a/b.txt" and the root folder itself
// as "". The total and offset are passed on from the listing, not counted from the entries.
Json relativize_nas_listing(const std::string& root, const api::NasListing& listing) {
  Json entries = Json::array();
  for (const api::NasEntry& entry : listing.entries) entries.push_back(entry_dto(root, entry));
  return Json{{"path", strip_nas_root(root, listing.path)},
              {"total", listing.total},
              {"offset", listing.offset},
              {"entries", std::move(entries)}};
}

Result<Json> list_nas_dir(AppState& state, const NasListQueryDto& query) {
  auto sort = parse_nas_sort(query);
  if (!sort) return fail(sort);
  // With no change given, the frame may repeat the read on a session with a different root after a
  // new sign-in; the lambda then resolves the folder under that root.
  auto listed = run_nas_frame<RootedListing>(
      state, nullptr, [&](const NasSession& session) { return list_shown_folder(session, query, *sort); });
  if (!listed) return fail(listed);
  return relativize_nas_listing(listed->root, listed->listing);
}

// Works on the settings as typed. The session stays local and the password is not stored, so a
// test affects neither the live session nor the saved settings. Path and address are checked
// before the sign-in.
Result<Json> test_nas_connection(AppState& state, const NasConnectionInputDto& input,
                                 const std::optional<std::string>& password, const std::optional<std::string>& otp) {
  auto root = normalize_remote_path(input.remote_path);
  if (!root) return fail(root);
  auto base_url = nas_base_url(input.tailscale_host, input.port);
  if (!base_url) return fail(base_url);
  auto chosen = choose_nas_password(state, password);
  if (!chosen) return fail(chosen);
  auto login = api::nas_login(*base_url, std::string(trim_white_space(input.username)), *chosen, otp);
  if (!login) return fail(login);
  // A wanted one-time code is an answer and not an error: the caller gets "needsOtp" and can call
  // again with the code.
  if (std::holds_alternative<api::NasNeedsOtp>(*login)) return nas_connect_dto(false);
  // Must come before the next statement, which moves base_url away.
  std::string cgi_path = api::nas_query_api_info(*base_url);
  auto session = api::build_nas_clients(std::move(*base_url), std::move(std::get<api::NasSid>(*login).sid),
                                        std::move(cgi_path), std::move(*root));
  if (!session) return fail(session);
  // Signing in does not show that the root folder can be opened, so one entry is requested from
  // it. The root is read from the session because the local one has been moved from.
  auto listing =
      api::nas_list_folder(*session, session->root, 0, 1, api::NasSortKey::name, api::NasSortDirection::ascending);
  if (!listing) return fail(listing);
  return nas_connect_dto(true);
}

Result<Json> delete_nas_entries(AppState& state, const NasListQueryDto& query, const std::vector<std::string>& paths) {
  auto sort = parse_nas_sort(query);
  if (!sort) return fail(sort);
  // The whole list is checked before the frame starts, so one root path among several stops the
  // deletion of all of them.
  for (const std::string& path : paths) {
    if (auto allowed = refuse_root_source(path); !allowed) return fail(allowed);
  }
  return change_and_list(state, query, *sort, [&](const NasSession& session, const std::string&) -> Status {
    auto full = resolve_all(session.root, paths);
    if (!full) return fail(full);
    return api::nas_delete(session, *full);
  });
}

Result<Json> rename_nas_entry(AppState& state, const NasListQueryDto& query, const std::string& path,
                              const std::string& new_name) {
  auto sort = parse_nas_sort(query);
  if (!sort) return fail(sort);
  if (auto allowed = refuse_root_source(path); !allowed) return fail(allowed);
  // The folder argument is left unnamed because the entry is found by its own path, which need not
  // lie in the shown folder. A shown folder that does not resolve still stops the rename.
  return change_and_list(state, query, *sort, [&](const NasSession& session, const std::string&) -> Status {
    auto full = resolve_nas_path(session.root, path);
    if (!full) return fail(full);
    return api::nas_rename(session, *full, new_name);
  });
}

Result<Json> create_nas_folder(AppState& state, const NasListQueryDto& query, const std::string& name) {
  auto sort = parse_nas_sort(query);
  if (!sort) return fail(sort);
  // The new folder is made inside the shown folder, the same one that is listed afterwards.
  return change_and_list(state, query, *sort, [&](const NasSession& session, const std::string& folder) {
    return api::nas_create_folder(session, folder, name);
  });
}

Result<Json> move_nas_entries(AppState& state, const NasListQueryDto& query, const std::vector<std::string>& paths,
                              const std::string& destination) {
  auto sort = parse_nas_sort(query);
  if (!sort) return fail(sort);
  // Only the sources are barred from being the root. The destination may be: "" resolves to the
  // root folder, which is how entries are moved up to the top.
  for (const std::string& path : paths) {
    if (auto allowed = refuse_root_source(path); !allowed) return fail(allowed);
  }
  return change_and_list(state, query, *sort, [&](const NasSession& session, const std::string&) -> Status {
    // Sources and destination are all resolved before the request, so a bad destination leaves the
    // sources where they are.
    auto full = resolve_all(session.root, paths);
    if (!full) return fail(full);
    auto target = resolve_nas_path(session.root, destination);
    if (!target) return fail(target);
    return api::nas_copy_move(session, *full, *target, state.sleep);
  });
}

Result<Json> upload_nas_file(AppState& state, const NasListQueryDto& query, const std::string& local_path) {
  auto sort = parse_nas_sort(query);
  if (!sort) return fail(sort);
  if (auto allowed = refuse_nul(local_path, "localPath"); !allowed) return fail(allowed);
  // Only the target folder belongs to the NAS; local_path is handed over as given and is not
  // resolved against the root.
  return change_and_list(state, query, *sort, [&](const NasSession& session, const std::string& folder) {
    return api::nas_upload(session, folder, local_path);
  });
}

Result<Json> download_nas_file(AppState& state, const std::string& path, const std::string& target_path) {
  if (auto allowed = refuse_nul(target_path, "targetPath"); !allowed) return fail(allowed);
  // Runs as a read, so an expired session leads to one new sign-in and a second download to the
  // same target. The path is resolved again under the renewed session's root.
  auto done = run_nas_frame<bool>(state, nullptr, [&](const NasSession& session) -> Result<bool> {
    auto full = resolve_nas_path(session.root, path);
    if (!full) return fail(full);
    if (auto saved = api::nas_download(session, *full, target_path); !saved) return fail(saved);
    // The frame needs a value to return; this one only signals success, and the command answers
    // null.
    return true;
  });
  if (!done) return fail(done);
  return Json(nullptr);
}

}  // namespace tarvane
