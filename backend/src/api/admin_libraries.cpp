/*
 * Turns library and trash calls into HTTP requests and their replies into checked values. A call
 * on one library first builds its path, so a refused id ends it before anything is sent. The reply
 * then passes a check that maps failing statuses to error codes, and only a body that passed is
 * decoded through the record tables. Library objects go on through one converter that validates
 * the status text, while trash entries stay as decoded. The shared checks and tables are constant
 * statics built on first use.
 */
#include "api/admin_libraries.hpp"

#include <fmt/format.h>

#include "core/encoding.hpp"
#include "core/group_role.hpp"

namespace tarvane::api {
namespace {

bool contains(std::string_view text, std::string_view fragment) {
  return text.find(fragment) != std::string_view::npos;
}

// Clamps before the cast, because casting -1 directly would give 18446744073709551615.
std::uint64_t count_of(std::int64_t value) { return value > 0 ? static_cast<std::uint64_t>(value) : 0; }

// The write check's table, asked for every failing status but 401.
std::optional<AppError> known_write_failure(long status, std::string_view body) {
  // An empty result means no verdict here, and leaves the status to the other fields of the check
  // or to its general failure.
  if (status != 400 && status != 403 && status != 404) return std::nullopt;
  std::string message = error_msg_text(body);
  // A 400 is settled here whatever it says. The fragments are tried in order, case-sensitively, so
  // a message holding both "System library" and "name invalid" counts as systemLibraryProtected.
  if (status == 400) {
    if (contains(message, "System library")) return AppError::with_text(ErrorCode::systemLibraryProtected, message);
    if (contains(message, "transferred to owner")) return AppError::with_text(ErrorCode::transferRejected, message);
    if (contains(message, "name invalid")) return AppError::with_text(ErrorCode::invalidLibraryName, message);
    return AppError::with_text(ErrorCode::unexpectedResponse, message);
  }
  if (status == 403) {
    // "Can not transfer library to organization user ..." and "... to an
    // organization department" are refusals of the transfer, not a loss of
    // the administrator's rights.
    if (contains(message, "Transfer failed") || contains(message, "transfer organization library") ||
        contains(message, "Can not transfer")) {
      return AppError::with_text(ErrorCode::transferRejected, message);
    }
    // A 403 with none of the fragments, such as "Permission denied", falls back to
    // adminRightsRevoked in write_check.
    return std::nullopt;
  }
  // A 404 can mean the new owner or the library. "User bob not found" starts with the prefix and
  // gives transferTargetNotFound; "Library x not found" does not and becomes libraryNotFound.
  // Matching only at the start keeps a later "User " in the text from being taken for a missing
  // account.
  if (message.starts_with("User ")) return AppError::with_text(ErrorCode::transferTargetNotFound, message);
  return std::nullopt;
}

// One instance serves the PUT, the DELETE and check_library_write_response, so they judge a reply
// alike. The reference stays valid for the whole run.
const ReplyCheck& write_check() {
  static const ReplyCheck check{.not_permitted = ErrorCode::adminRightsRevoked,
                                .not_found = AppError::plain(ErrorCode::libraryNotFound),
                                .known_failure = known_write_failure};
  return check;
}

AppError not_in_trash() { return AppError::plain(ErrorCode::libraryNotInTrash); }

// Only the value is encoded. The key goes into the query as it stands, so it must be a plain
// literal such as "owner" or "name".
Result<std::vector<Library>> read_search(const ApiClient& client, std::string_view key, std::string_view value) {
  const std::string path = std::string(libraries_prefix) + "?" + std::string(key) + "=" + encode_query_value(value);
  auto body = check_library_response(get(client, path), AppError::plain(ErrorCode::libraryNotFound));
  if (!body) return fail(body);
  return decode_library_search(*body);
}

// Built anew for each call because the 404 error differs between library and trash. It sets no
// known_failure, so the server's message does not change which code is chosen.
ReplyCheck library_check(AppError not_found) {
  return ReplyCheck{.not_permitted = ErrorCode::adminRightsRevoked, .not_found = std::move(not_found)};
}

Status trash_call(Result<Reply> sent) { return check_done(std::move(sent), library_check(not_in_trash())); }

}  // namespace

// The trailing slash matters: callers append parts such as "history-limit/" or "dirent/" straight
// to the result.
Result<std::string> library_path(std::string_view repo_id) {
  auto segment = path_segment(repo_id, "repoId");
  if (!segment) return fail(segment);
  return std::string(libraries_prefix) + *segment + "/";
}

Result<std::string> trash_library_path(std::string_view repo_id) {
  auto segment = path_segment(repo_id, "repoId");
  if (!segment) return fail(segment);
  return std::string(trash_libraries_prefix) + *segment + "/";
}

// Writes the same two texts that library_from_raw accepts; the two must change together. A value
// other than read_only comes out as "normal", so a new enumerator needs its own branch.
std::string_view library_status_text(LibraryStatus status) {
  return status == LibraryStatus::read_only ? "read-only" : "normal";
}

std::string_view library_order_text(LibraryOrder order) { return order == LibraryOrder::size ? "size" : "file_count"; }

// Only status must be present, because library_from_raw has no default for it. Another key that is
// absent leaves its member at the default, so an empty id can reach the callers.
const strict::Record<RawLibrary>& RawLibrary::record() {
  static const strict::Record<RawLibrary> r{
      "RawLibrary",
      {
          strict::optional_field("id", &RawLibrary::id),
          strict::optional_field("name", &RawLibrary::name),
          strict::optional_field("owner", &RawLibrary::owner),
          strict::optional_field("owner_name", &RawLibrary::owner_name),
          strict::optional_field("owner_contact_email", &RawLibrary::owner_contact_email),
          strict::optional_field("group_name", &RawLibrary::group_name),
          strict::optional_field("size", &RawLibrary::size),
          strict::optional_field("file_count", &RawLibrary::file_count),
          strict::optional_field("encrypted", &RawLibrary::encrypted),
          strict::field("status", &RawLibrary::status),
          strict::optional_field("last_modified", &RawLibrary::last_modified, deserialize_optional_datetime),
      }};
  return r;
}

const strict::Record<LibraryListEnvelope>& LibraryListEnvelope::record() {
  static const strict::Record<LibraryListEnvelope> r{"ListEnvelope",
                                                     {
                                                         strict::field("page_info", &LibraryListEnvelope::page_info),
                                                         strict::optional_field("repos", &LibraryListEnvelope::repos),
                                                     }};
  return r;
}

// As repos may be absent, the required name is what stops an unrelated object such as {} from
// passing as a search without hits.
const strict::Record<LibrarySearchEnvelope>& LibrarySearchEnvelope::record() {
  static const strict::Record<LibrarySearchEnvelope> r{
      "SearchEnvelope",
      {
          strict::field("name", &LibrarySearchEnvelope::name),
          strict::optional_field("repos", &LibrarySearchEnvelope::repos),
      }};
  return r;
}

// Taken by value so the texts can be moved out instead of copied. The match is exact: "Read-only"
// and an absent-looking "" are both refused.
Result<Library> library_from_raw(RawLibrary raw) {
  LibraryStatus status = LibraryStatus::normal;
  if (raw.status == "read-only")
    status = LibraryStatus::read_only;
  else if (raw.status != "normal")
    return fail(ErrorCode::unknownServerData, debug_quoted(raw.status));
  // The initialisers are positional and must follow the field order of Library. Several neighbours
  // are strings, so a swapped pair would still compile.
  return Library{std::move(raw.id),
                 std::move(raw.name),
                 std::move(raw.owner),
                 std::move(raw.owner_name),
                 std::move(raw.owner_contact_email),
                 std::move(raw.group_name),
                 count_of(raw.size),
                 count_of(raw.file_count),
                 raw.encrypted,
                 status,
                 raw.last_modified};
}

// All or nothing: if the third of five entries has an unknown status, the two already converted
// are dropped and the error is returned. An empty input gives an empty list.
Result<std::vector<Library>> libraries_from_raw(std::vector<RawLibrary> raw) {
  std::vector<Library> libraries;
  libraries.reserve(raw.size());
  for (RawLibrary& entry : raw) {
    auto library = library_from_raw(std::move(entry));
    if (!library) return fail(library);
    libraries.push_back(std::move(*library));
  }
  return libraries;
}

Result<std::string> check_library_response(Result<Reply> sent, AppError not_found) {
  return check_reply(std::move(sent), library_check(std::move(not_found)));
}

// Looks at the body alone and knows no status, so the reply must have passed
// check_library_response first.
Result<std::vector<Library>> decode_library_search(std::string_view body) {
  auto envelope = decode_reply<LibrarySearchEnvelope>(body);
  if (!envelope) return fail(envelope);
  return libraries_from_raw(std::move(envelope->repos));
}

// Page numbers are sent as given, without a range check. Page 2 of 100 sorted by size ends in
// "?page=2&per_page=100&order_by=size".
Result<LibraryPage> admin_list_libraries(const ApiClient& client, std::uint32_t page, std::uint32_t per_page,
                                         std::optional<LibraryOrder> order) {
  std::string path = fmt::format("{}?page={}&per_page={}", libraries_prefix, page, per_page);
  if (order) path += "&order_by=" + std::string(library_order_text(*order));
  auto body = check_library_response(get(client, path), AppError::plain(ErrorCode::libraryNotFound));
  if (!body) return fail(body);
  auto envelope = decode_reply<LibraryListEnvelope>(*body);
  if (!envelope) return fail(envelope);
  auto libraries = libraries_from_raw(std::move(envelope->repos));
  if (!libraries) return fail(libraries);
  // Moving repos out earlier left page_info untouched, so it can still be read from the envelope.
  return LibraryPage{std::move(*libraries), envelope->page_info};
}

Result<std::vector<Library>> admin_libraries_by_owner(const ApiClient& client, std::string_view owner) {
  return read_search(client, "owner", owner);
}

Result<std::vector<Library>> admin_search_libraries_by_name(const ApiClient& client, std::string_view name) {
  return read_search(client, "name", name);
}

// Setting status to read_only and owner to "bob" gives status=read-only, owner=bob, reshare=false.
// An update with nothing set gives an empty form, which admin_update_library still sends.
Form library_update_form(const LibraryUpdate& update) {
  Form form;
  if (update.name) form.emplace_back("name", *update.name);
  if (update.status) form.emplace_back("status", std::string(library_status_text(*update.status)));
  // A transfer states reshare even when it is false; without an owner the flag is ignored.
  if (update.owner) {
    form.emplace_back("owner", *update.owner);
    form.emplace_back("reshare", update.reshare ? "true" : "false");
  }
  return form;
}

Result<std::string> check_library_write_response(Result<Reply> sent) {
  return check_reply(std::move(sent), write_check());
}

// An error does not prove that nothing changed: decoding and the status conversion run after the
// server has answered with success, so either can fail once the update is already made.
Result<Library> admin_update_library(const ApiClient& client, std::string_view repo_id, const LibraryUpdate& update) {
  auto path = library_path(repo_id);
  if (!path) return fail(path);
  auto raw = decode_checked<RawLibrary>(put_form(client, *path, library_update_form(update)), write_check());
  if (!raw) return fail(raw);
  return library_from_raw(std::move(*raw));
}

// Shares the write check with the update, so deleting a system library can be reported as
// systemLibraryProtected rather than as a general failure.
Status admin_delete_library(const ApiClient& client, std::string_view repo_id) {
  auto path = library_path(repo_id);
  if (!path) return fail(path);
  return check_done(delete_request(client, *path), write_check());
}

// No key is required, so even {} decodes to an entry with empty texts and no delete time. Code
// using these entries must allow for an empty id.
const strict::Record<RawTrashLibrary>& RawTrashLibrary::record() {
  static const strict::Record<RawTrashLibrary> r{
      "RawTrashLibrary",
      {
          strict::optional_field("id", &RawTrashLibrary::id),
          strict::optional_field("name", &RawTrashLibrary::name),
          strict::optional_field("owner", &RawTrashLibrary::owner),
          strict::optional_field("owner_name", &RawTrashLibrary::owner_name),
          strict::optional_field("group_name", &RawTrashLibrary::group_name),
          strict::optional_field("delete_time", &RawTrashLibrary::delete_time, deserialize_optional_datetime),
      }};
  return r;
}

const strict::Record<TrashEnvelope>& TrashEnvelope::record() {
  static const strict::Record<TrashEnvelope> r{"TrashEnvelope",
                                               {
                                                   strict::optional_field("repos", &TrashEnvelope::repos),
                                                   strict::field("page_info", &TrashEnvelope::page_info),
                                               }};
  return r;
}

Result<TrashEnvelope> decode_trash_page(std::string_view body) { return decode_reply<TrashEnvelope>(body); }

// Returns the entries as decoded: they carry no status text to validate and no counts to clamp.
Result<TrashEnvelope> admin_list_trash_libraries(const ApiClient& client, std::uint32_t page, std::uint32_t per_page) {
  const std::string path = fmt::format("{}?page={}&per_page={}", trash_libraries_prefix, page, per_page);
  auto body = check_library_response(get(client, path), not_in_trash());
  if (!body) return fail(body);
  return decode_trash_page(*body);
}

Status admin_restore_library(const ApiClient& client, std::string_view repo_id) {
  auto path = trash_library_path(repo_id);
  if (!path) return fail(path);
  return trash_call(put_form(client, *path, Form{}));
}

// Uses the same path as the restore; only the method differs. The segment check matters most here,
// since an id of "." would resolve to the trash prefix, on which a DELETE empties the whole trash.
Status admin_purge_library(const ApiClient& client, std::string_view repo_id) {
  auto path = trash_library_path(repo_id);
  if (!path) return fail(path);
  return trash_call(delete_request(client, *path));
}

// Takes no id and builds no path, so nothing can stop it before the request goes out.
Status admin_empty_library_trash(const ApiClient& client) {
  return trash_call(delete_request(client, trash_libraries_prefix));
}

}  // namespace tarvane::api
