/*
 * Turns requests about libraries into admin API calls and the replies into JSON. Registration
 * pairs each handler with readers that trim, check or parse its arguments, so the handlers work on
 * values already accepted and do no checking of their own. Rename, status change and transfer
 * share one helper that sends a partial update and answers with the library the API returns.
 * Library records leave through one converter, so lists, searches and writes give the same shape.
 */
#include "commands/libraries.hpp"

#include "commands/library_trash.hpp"
#include "core/arguments.hpp"
#include "core/datetime.hpp"
#include "core/group_role.hpp"
#include "core/identity.hpp"
#include "core/name_check.hpp"

namespace tarvane {
namespace {

// Both ends are refused: U+1F300 and U+1FAD6 fail, while U+1F2FF and U+1FAD7 pass. Pictographs
// outside this one block, such as U+2600, are not refused.
constexpr char32_t first_refused_pictograph = 0x1F300;
constexpr char32_t last_refused_pictograph = 0x1FAD6;

// A broken sequence passes: the server judges the bytes.
bool refused_in_library_name(std::int32_t c) {
  // The cast is for comparing with the char32_t bounds only. The sign has to be tested on c
  // itself, since -1 becomes 0xFFFFFFFF here.
  const auto point = static_cast<char32_t>(c);
  return c == '/' || (c >= 0 && point >= first_refused_pictograph && point <= last_refused_pictograph);
}

// Callers name just the fields they want to change; the others keep the defaults of LibraryUpdate.
// The JSON is made from the library the call returns, not from the values sent.
Result<Json> update_library(const api::ApiClient& client, const std::string& id, const api::LibraryUpdate& update) {
  return answer(api::admin_update_library(client, id, update), library_dto);
}

}  // namespace

// A library without a group gets groupName null, not a missing key, so the object has the same
// eleven keys for each library.
Json library_dto(const api::Library& library) {
  return Json{{"id", library.id},
              {"owner", library.owner},
              {"name", library.name},
              {"ownerName", library.owner_name},
              {"ownerContactEmail", library.owner_contact_email},
              {"groupName", library.group_name ? Json(*library.group_name) : Json(nullptr)},
              {"size", library.size},
              {"fileCount", library.file_count},
              {"encrypted", library.encrypted},
              {"status", api::library_status_text(library.status)},
              {"lastModified", optional_rfc3339(library.last_modified)}};
}

// Starting from an explicit array makes an empty list come out as [] and not as null.
Json library_dtos(const std::vector<api::Library>& libraries) {
  Json out = Json::array();
  for (const api::Library& library : libraries) out.push_back(library_dto(library));
  return out;
}

// The order of the tests decides which error is reported. Blank comes first, then the reserved
// name, which is compared with the whole trimmed text: " .. " is reserved, while "..." and "a..b"
// pass. "../x" is not equal to ".." and so fails on its "/", which becomes the detail.
Result<std::string> validate_library_name(std::string_view text) {
  const CheckedName name = check_name(text, refused_in_library_name);
  if (name.text.empty()) return fail(ErrorCode::emptyLibraryName);
  if (name.text == "..") return fail(ErrorCode::libraryNameReserved);
  if (name.refused) return fail(ErrorCode::libraryNameHasDisallowedCharacter, std::string(*name.refused));
  return std::string(name.text);
}

// The path builder for libraries is handed over with the id, so the id is checked against the same
// path the API calls are about.
Result<std::string> library_id_of(const std::string& repo_id) { return path_identifier(repo_id, api::library_path); }

// The two layers keep "no order" apart from a refusal: null succeeds with an empty optional, while
// an unknown text is an error. The match is exact, so "Size" and "" are both refused.
Result<std::optional<api::LibraryOrder>> parse_library_order(const std::optional<std::string>& text) {
  if (!text) return std::optional<api::LibraryOrder>();
  if (*text == "size") return std::optional(api::LibraryOrder::size);
  if (*text == "file_count") return std::optional(api::LibraryOrder::file_count);
  return fail(ErrorCode::invalidRequestData, debug_quoted(*text));
}

// Matching is case-sensitive: "Normal" is refused. The detail is the bare text, without the quotes
// parse_library_order puts around it.
Result<api::LibraryStatus> parse_library_status(const std::string& text) {
  if (text == "normal") return api::LibraryStatus::normal;
  if (text == "read-only") return api::LibraryStatus::read_only;
  return fail(ErrorCode::invalidRequestData, text);
}

// currentPage is what the server reports, while perPage repeats the caller's request, so the two
// come from different sides. A failed call returns its error before the reply is read.
Result<Json> list_libraries(const api::ApiClient& client, std::uint32_t page, std::uint32_t per_page,
                            std::optional<api::LibraryOrder> order) {
  auto listed = api::admin_list_libraries(client, page, per_page, order);
  if (!listed) return fail(listed);
  return Json{{"libraries", library_dtos(listed->libraries)},
              {"hasNextPage", listed->page_info.has_next_page},
              {"currentPage", listed->page_info.current_page},
              {"perPage", per_page}};
}

// Answers with a bare array of libraries, as does the search by owner; the paging keys of
// list_libraries are absent.
Result<Json> search_libraries_by_name(const api::ApiClient& client, const std::string& name) {
  return answer(api::admin_search_libraries_by_name(client, name), library_dtos);
}

Result<Json> search_libraries_by_owner(const api::ApiClient& client, const std::string& owner) {
  return answer(api::admin_libraries_by_owner(client, owner), library_dtos);
}

Result<Json> rename_library(const api::ApiClient& client, const std::string& id, const std::string& name) {
  return update_library(client, id, {.name = name});
}

Result<Json> set_library_status(const api::ApiClient& client, const std::string& id, api::LibraryStatus status) {
  return update_library(client, id, {.status = status});
}

// Owner and reshare travel in the same update, so there is no separate reshare call that could
// fail after the transfer. reshare is set explicitly even when it is false.
Result<Json> transfer_library(const api::ApiClient& client, const std::string& id, const std::string& owner,
                              bool reshare) {
  return update_library(client, id, {.owner = owner, .reshare = reshare});
}

// With no converter given to answer, success is null: no library is returned, unlike the three
// updates.
Result<Json> delete_library(const api::ApiClient& client, const std::string& id) {
  return answer(api::admin_delete_library(client, id));
}

// Readers are matched by position to the handler's parameters after the client, and the quoted
// names are the argument keys the caller sends. When a handler's parameters change order, its
// readers must change with them.
void register_library_commands(CommandTable& table) {
  table.add_server_command("list_libraries", list_libraries, arg::Count{"page"}, arg::Count{"perPage"},
                           arg::Checked{parse_library_order, arg::OptionalText{"orderBy"}});
  table.add_server_command("search_libraries_by_name", search_libraries_by_name,
                           arg::Checked{require_identifier, arg::Text{"query"}});
  // The server decides what matches: the owner's form is not checked.
  table.add_server_command("search_libraries_by_owner", search_libraries_by_owner,
                           arg::Checked{require_identifier, arg::Text{"owner"}});
  // The handler gets the value the check returns, not the raw argument: " Docs " is renamed to
  // "Docs".
  table.add_server_command("rename_library", rename_library, library_id_argument(),
                           arg::Checked{validate_library_name, arg::Text{"newName"}});
  table.add_server_command("set_library_status", set_library_status, library_id_argument(),
                           arg::Checked{parse_library_status, arg::Text{"status"}});
  table.add_server_command("transfer_library", transfer_library, library_id_argument(),
                           arg::Checked{validate_owner, arg::Text{"newOwner"}}, arg::Boolean{"reshare"});
  table.add_server_command("delete_library", delete_library, library_id_argument());
  // The trash commands are added here, so registering the libraries area needs a single call.
  register_library_trash_commands(table);
}

}  // namespace tarvane
