/*
 * Lists folders, deletes entries, obtains download links and reads or sets the history limit of a
 * library. Paths are built on library_path, so a refused id ends a call before a request. Two
 * checks judge the replies, one for contents and one for the history limit, because the same
 * status means different things in each. A download takes two steps: a checked HTTPS link is
 * fetched first, then handed to the downloader.
 */
#include "api/admin_library_contents.hpp"

#include "api/admin_libraries.hpp"
#include "api/download.hpp"
#include "core/encoding.hpp"

namespace tarvane::api {
namespace {

// Names no error of its own for 403 and 404, because contents_failure answers both in every case.
const ReplyCheck& contents_check() {
  static const ReplyCheck check{.known_failure = contents_failure};
  return check;
}

// Here a 403 says that the limit cannot be set or read, not that the administrator lost rights.
// With accepts_created off, a 201 counts as a failure, unlike in the contents check.
const ReplyCheck& history_check() {
  static const ReplyCheck check{.not_permitted = ErrorCode::historyLimitNotApplicable,
                                .not_found = AppError::plain(ErrorCode::libraryNotFound),
                                .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
                                  if (status == 520)
                                    return AppError::with_text(ErrorCode::serverOperationFailed, error_msg_text(body));
                                  return std::nullopt;
                                },
                                .accepts_created = false};
  return check;
}

Result<std::string> history_limit_path(std::string_view repo_id) {
  auto library = library_path(repo_id);
  if (!library) return fail(library);
  return *library + "history-limit/";
}

// The size stays text and is not parsed. Whether it is set depends on the text being non-empty,
// not on is_file, so a file sent with "" also has no size.
ContentsEntry entry_from_wire(DirentWire wire) {
  std::optional<std::string> size;
  if (!wire.file_size.empty()) size = std::move(wire.file_size);
  return ContentsEntry{std::move(wire.obj_name), wire.is_file, std::move(size), std::move(wire.last_update)};
}

}  // namespace

// A 404 gives pathNotFound whether the library or the path is missing; the server's message
// carried along is what tells them apart.
std::optional<AppError> contents_failure(long status, std::string_view body) {
  if (status == 403) {
    const bool disabled = error_msg_text(body).find("Feature disabled") != std::string::npos;
    return AppError::plain(disabled ? ErrorCode::contentBrowsingDisabled : ErrorCode::adminRightsRevoked);
  }
  if (status == 404) return AppError::with_text(ErrorCode::pathNotFound, error_msg_text(body));
  return std::nullopt;
}

// All four keys are required, so one incomplete entry fails the decoding of the whole folder. A
// folder must send file_size as "" rather than leave it out.
const strict::Record<DirentWire>& DirentWire::record() {
  static const strict::Record<DirentWire> r{"DirentWire",
                                            {
                                                strict::field("is_file", &DirentWire::is_file),
                                                strict::field("obj_name", &DirentWire::obj_name),
                                                strict::field("file_size", &DirentWire::file_size),
                                                strict::field("last_update", &DirentWire::last_update),
                                            }};
  return r;
}

const strict::Record<ContentsWire>& ContentsWire::record() {
  static const strict::Record<ContentsWire> r{
      "ContentsWire",
      {
          strict::field("repo_id", &ContentsWire::repo_id),
          strict::field("repo_name", &ContentsWire::repo_name),
          strict::optional_field("is_system_library", &ContentsWire::is_system_library),
          strict::field("dirent_list", &ContentsWire::dirent_list),
      }};
  return r;
}

// An absent link passes decoding on purpose of the optional type, and admin_dirent_download_url
// then reports it together with the body.
const strict::Record<DownloadWire>& DownloadWire::record() {
  static const strict::Record<DownloadWire> r{"DownloadWire",
                                              {strict::optional_field("download_url", &DownloadWire::download_url)}};
  return r;
}

// Required, because a missing keep_days would otherwise read as 0, which means that no history is
// kept.
const strict::Record<HistoryLimitWire>& HistoryLimitWire::record() {
  static const strict::Record<HistoryLimitWire> r{"HistoryLimitWire",
                                                  {strict::field("keep_days", &HistoryLimitWire::keep_days)}};
  return r;
}

// Trimming serves the test only. " / " is refused, while " /a.txt" is encoded with its leading
// space, so the server gets the name exactly as given. The path is tested before the id, so when
// both are bad the error is about the path.
Result<std::string> dirent_path(std::string_view repo_id, std::string_view path, bool download) {
  const std::string_view trimmed = trim_white_space(path);
  if (trimmed.empty() || trimmed == "/") return fail(ErrorCode::invalidRequestData, std::string(path));
  auto library = library_path(repo_id);
  if (!library) return fail(library);
  std::string url = *library + "dirent/?path=" + encode_query_value(path);
  if (download) url += "&dl=1";
  return url;
}

Result<std::string> check_contents_response(Result<Reply> sent) {
  return check_reply(std::move(sent), contents_check());
}

// Unlike dirent_path, this accepts "/" and blank text, since listing the root is a normal request.
Result<LibraryContents> admin_list_dirents(const ApiClient& client, std::string_view repo_id,
                                           std::string_view parent_dir) {
  auto library = library_path(repo_id);
  if (!library) return fail(library);
  auto wire = decode_checked<ContentsWire>(
      get(client, *library + "dirents/?parent_dir=" + encode_query_value(parent_dir)), contents_check());
  if (!wire) return fail(wire);
  // The last initialiser leaves entries empty; they are filled below in the server's order.
  LibraryContents contents{
      std::move(wire->repo_id), std::move(wire->repo_name), wire->is_system_library, std::string(parent_dir), {}};
  contents.entries.reserve(wire->dirent_list.size());
  for (DirentWire& dirent : wire->dirent_list) contents.entries.push_back(entry_from_wire(std::move(dirent)));
  return contents;
}

// A blank path or "/" is refused in dirent_path, before any DELETE is sent.
Status admin_delete_dirent(const ApiClient& client, std::string_view repo_id, std::string_view path) {
  auto url = dirent_path(repo_id, path, false);
  if (!url) return fail(url);
  return check_done(delete_request(client, *url), contents_check());
}

// The steps run from status to decoding to presence to scheme, and the first failure is returned.
// The body is kept in its own variable because the error for a missing link quotes it.
Result<std::string> admin_dirent_download_url(const ApiClient& client, std::string_view repo_id,
                                              std::string_view path) {
  auto url = dirent_path(repo_id, path, true);
  if (!url) return fail(url);
  auto body = check_contents_response(get(client, *url));
  if (!body) return fail(body);
  auto wire = decode_reply<DownloadWire>(*body);
  if (!wire) return fail(wire);
  if (!wire->download_url) return fail(ErrorCode::unknownServerData, response_detail(*body));
  if (auto secure = require_https_link(*wire->download_url); !secure) return fail(secure);
  return std::move(*wire->download_url);
}

// Asks for a new link on each call, as a link works once. If that fails, download is not reached
// and the target is left alone.
Status admin_download_dirent(const ApiClient& client, std::string_view repo_id, std::string_view path,
                             const std::filesystem::path& target) {
  auto link = admin_dirent_download_url(client, repo_id, path);
  if (!link) return fail(link);
  return download(client, *link, target);
}

Result<std::string> check_history_limit_response(Result<Reply> sent) {
  return check_reply(std::move(sent), history_check());
}

Result<std::int64_t> admin_history_limit(const ApiClient& client, std::string_view repo_id) {
  auto path = history_limit_path(repo_id);
  if (!path) return fail(path);
  auto wire = decode_checked<HistoryLimitWire>(get(client, *path), history_check());
  if (!wire) return fail(wire);
  return wire->keep_days;
}

// Sends the number in decimal, so -1 goes out as "-1", without a range check. The result comes
// from the reply, so callers should use it rather than the value they passed.
Result<std::int64_t> admin_set_history_limit(const ApiClient& client, std::string_view repo_id,
                                             std::int64_t keep_days) {
  auto path = history_limit_path(repo_id);
  if (!path) return fail(path);
  auto wire = decode_checked<HistoryLimitWire>(put_form(client, *path, {{"keep_days", std::to_string(keep_days)}}),
                                               history_check());
  if (!wire) return fail(wire);
  return wire->keep_days;
}

Status require_https_link(std::string_view link) {
  if (!link.starts_with("https://")) return fail(ErrorCode::insecureUrl, std::string(link));
  return {};
}

}  // namespace tarvane::api
