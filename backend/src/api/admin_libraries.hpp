#pragma once
// The libraries area of the administration API: the library record as the
// server sends it and its checked form, the reads that other areas call too
// (a page of all libraries, every library of one owner), the one PUT that
// renames, locks or transfers a library, the two reply checks, and the
// calls on the library trash.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "api/request.hpp"
#include "core/datetime.hpp"
#include "core/page_info.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

inline constexpr std::string_view libraries_prefix = "api/v2.1/admin/libraries/";
inline constexpr std::string_view trash_libraries_prefix = "api/v2.1/admin/trash-libraries/";

// "api/v2.1/admin/libraries/{id}/" with the id as one encoded segment; "."
// and ".." are `invalidRequestData` ("repoId"), since they would climb a
// path level and address the whole collection.
Result<std::string> library_path(std::string_view repo_id);
// The same under the trash prefix.
Result<std::string> trash_library_path(std::string_view repo_id);

enum class LibraryStatus { normal, read_only };
// "normal" or "read-only".
std::string_view library_status_text(LibraryStatus status);

// The server-side sort of the list: "size" or "file_count".
enum class LibraryOrder { size, file_count };
std::string_view library_order_text(LibraryOrder order);

// One library object of a reply. Absent texts are empty, absent counts 0;
// null is refused everywhere but `group_name` and `last_modified`.
struct RawLibrary {
  std::string id;
  std::string name;
  std::string owner;
  std::string owner_name;
  std::string owner_contact_email;
  std::optional<std::string> group_name;
  std::int64_t size = 0;
  std::int64_t file_count = 0;
  bool encrypted = false;
  std::string status;
  std::optional<Instant> last_modified;
  static const strict::Record<RawLibrary>& record();
};

// A library as the program works with it. `group_name` is set for a
// library a group owns; texts are exactly as received.
struct Library {
  std::string id;
  std::string name;
  std::string owner;
  std::string owner_name;
  std::string owner_contact_email;
  std::optional<std::string> group_name;
  std::uint64_t size = 0;
  std::uint64_t file_count = 0;
  bool encrypted = false;
  LibraryStatus status = LibraryStatus::normal;
  std::optional<Instant> last_modified;
};

// The paged list: `page_info` is required, `repos` may be absent.
struct LibraryListEnvelope {
  PageInfo page_info;
  std::vector<RawLibrary> repos;
  static const strict::Record<LibraryListEnvelope>& record();
};

// A name or owner search: `name` is required (and then dropped).
struct LibrarySearchEnvelope {
  std::string name;
  std::vector<RawLibrary> repos;
  static const strict::Record<LibrarySearchEnvelope>& record();
};

struct LibraryPage {
  std::vector<Library> libraries;
  PageInfo page_info;
};

// The status must be exactly "normal" or "read-only", else
// `unknownServerData` with the text quoted; negative counts become 0.
Result<Library> library_from_raw(RawLibrary raw);
// Every library in order; the first failure fails the list.
Result<std::vector<Library>> libraries_from_raw(std::vector<RawLibrary> raw);

// The check of the library reads and of the trash calls: 200/201 give the
// body, 401 `invalidCredentials`, 403 `adminRightsRevoked`, 404 `not_found`,
// any other status `unexpectedResponse` ("HTTP {}: {}").
Result<std::string> check_library_response(Result<Reply> sent, AppError not_found);

// A search reply's libraries.
Result<std::vector<Library>> decode_library_search(std::string_view body);

// One page of all libraries, in the server's order: "?page=&per_page=", and
// "&order_by=" only when sorted.
Result<LibraryPage> admin_list_libraries(const ApiClient& client, std::uint32_t page, std::uint32_t per_page,
                                         std::optional<LibraryOrder> order);
// Every library of one owner (an account, or "<id>@seafile_group"), sent as
// "?owner=" form-encoded; the caller trims it.
Result<std::vector<Library>> admin_libraries_by_owner(const ApiClient& client, std::string_view owner);
// The libraries whose name holds the text, as the server matches it.
Result<std::vector<Library>> admin_search_libraries_by_name(const ApiClient& client, std::string_view name);

// What one PUT changes; fields that are absent are not sent. `reshare` goes
// with `owner` only.
struct LibraryUpdate {
  std::optional<std::string> name;
  std::optional<LibraryStatus> status;
  std::optional<std::string> owner;
  bool reshare = false;
};

// The form pairs in their fixed order: name, status, owner then reshare.
Form library_update_form(const LibraryUpdate& update);

// The write check of the PUT and the DELETE of one library: 200/201 give
// the body; 400, 403 and 404 are judged by the server's error_msg (known
// fragments first); 401 `invalidCredentials`; other statuses
// `unexpectedResponse` ("HTTP {}: {}").
Result<std::string> check_library_write_response(Result<Reply> sent);

// PUTs the update and reads the library the reply carries (no second read).
// The id is expected trimmed.
Result<Library> admin_update_library(const ApiClient& client, std::string_view repo_id, const LibraryUpdate& update);
// DELETEs the library (the server moves it to its trash); the body is not
// read, but an HTML page in its place is `responseNotJson`.
Status admin_delete_library(const ApiClient& client, std::string_view repo_id);

// One library in the trash. The server sends no size, count or status.
struct RawTrashLibrary {
  std::string id;
  std::string name;
  std::string owner;
  std::string owner_name;
  std::optional<std::string> group_name;
  std::optional<Instant> delete_time;
  static const strict::Record<RawTrashLibrary>& record();
};

struct TrashEnvelope {
  std::vector<RawTrashLibrary> repos;
  PageInfo page_info;
  static const strict::Record<TrashEnvelope>& record();
};

// A trash page's body read whole; HTML is `responseNotJson`.
Result<TrashEnvelope> decode_trash_page(std::string_view body);

// The trash calls; 404 is `libraryNotInTrash` on all of them. The writes
// do not read their body, but an HTML page in its place is `responseNotJson`.
Result<TrashEnvelope> admin_list_trash_libraries(const ApiClient& client, std::uint32_t page, std::uint32_t per_page);
// PUT with an empty form.
Status admin_restore_library(const ApiClient& client, std::string_view repo_id);
// DELETE without a body.
Status admin_purge_library(const ApiClient& client, std::string_view repo_id);
// DELETE on the trash prefix itself.
Status admin_empty_library_trash(const ApiClient& client);

}  // namespace tarvane::api
