#include "commands/libraries.hpp"

#include "commands/library_trash.hpp"
#include "core/arguments.hpp"
#include "core/datetime.hpp"
#include "core/group_role.hpp"
#include "core/identity.hpp"
#include "core/name_check.hpp"

namespace tarvane {
namespace {

constexpr char32_t first_refused_pictograph = 0x1F300;
constexpr char32_t last_refused_pictograph = 0x1FAD6;

// A broken sequence passes: the server judges the bytes.
bool refused_in_library_name(std::int32_t c) {
  const auto point = static_cast<char32_t>(c);
  return c == '/' || (c >= 0 && point >= first_refused_pictograph && point <= last_refused_pictograph);
}

Result<Json> update_library(AppState& state, const std::string& repo_id, const api::LibraryUpdate& update) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto library = api::admin_update_library(*client, repo_id, update);
  if (!library) return fail(library);
  return library_dto(*library);
}

}  // namespace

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

Json library_dtos(const std::vector<api::Library>& libraries) {
  Json out = Json::array();
  for (const api::Library& library : libraries) out.push_back(library_dto(library));
  return out;
}

Result<std::string> validate_library_name(std::string_view text) {
  const CheckedName name = check_name(text, refused_in_library_name);
  if (name.text.empty()) return fail(ErrorCode::emptyLibraryName);
  if (name.text == "..") return fail(ErrorCode::libraryNameReserved);
  if (name.refused) return fail(ErrorCode::libraryNameHasDisallowedCharacter, std::string(*name.refused));
  return std::string(name.text);
}

Result<std::string> library_id_of(const std::string& repo_id) { return path_identifier(repo_id, api::library_path); }

Result<std::optional<api::LibraryOrder>> parse_library_order(const std::optional<std::string>& text) {
  if (!text) return std::optional<api::LibraryOrder>();
  if (*text == "size") return std::optional(api::LibraryOrder::size);
  if (*text == "file_count") return std::optional(api::LibraryOrder::file_count);
  return fail(ErrorCode::invalidRequestData, debug_quoted(*text));
}

Result<Json> list_libraries(AppState& state, std::uint32_t page, std::uint32_t per_page,
                            const std::optional<std::string>& order_by) {
  auto order = parse_library_order(order_by);
  if (!order) return fail(order);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto listed = api::admin_list_libraries(*client, page, per_page, *order);
  if (!listed) return fail(listed);
  return Json{{"libraries", library_dtos(listed->libraries)},
              {"hasNextPage", listed->page_info.has_next_page},
              {"currentPage", listed->page_info.current_page},
              {"perPage", per_page}};
}

Result<Json> search_libraries_by_name(AppState& state, const std::string& query) {
  auto name = require_identifier(query);
  if (!name) return fail(name);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto found = api::admin_search_libraries_by_name(*client, *name);
  if (!found) return fail(found);
  return library_dtos(*found);
}

Result<Json> search_libraries_by_owner(AppState& state, const std::string& owner) {
  // The server decides what matches: the owner's form is not checked.
  auto trimmed = require_identifier(owner);
  if (!trimmed) return fail(trimmed);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto found = api::admin_libraries_by_owner(*client, *trimmed);
  if (!found) return fail(found);
  return library_dtos(*found);
}

Result<Json> rename_library(AppState& state, const std::string& repo_id, const std::string& new_name) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto name = validate_library_name(new_name);
  if (!name) return fail(name);
  return update_library(state, *id, {.name = std::move(*name)});
}

Result<Json> set_library_status(AppState& state, const std::string& repo_id, const std::string& status) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  api::LibraryStatus wanted = api::LibraryStatus::normal;
  if (status == "read-only")
    wanted = api::LibraryStatus::read_only;
  else if (status != "normal")
    return fail(ErrorCode::invalidRequestData, status);
  return update_library(state, *id, {.status = wanted});
}

Result<Json> transfer_library(AppState& state, const std::string& repo_id, const std::string& new_owner, bool reshare) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto owner = validate_owner(new_owner);
  if (!owner) return fail(owner);
  return update_library(state, *id, {.owner = std::move(*owner), .reshare = reshare});
}

Result<Json> delete_library(AppState& state, const std::string& repo_id) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto deleted = api::admin_delete_library(*client, *id); !deleted) return fail(deleted);
  return Json(nullptr);
}

void register_library_commands(CommandTable& table) {
  table.add("list_libraries", list_libraries, arg::Count{"page"}, arg::Count{"perPage"}, arg::OptionalText{"orderBy"});
  table.add("search_libraries_by_name", search_libraries_by_name, arg::Text{"query"});
  table.add("search_libraries_by_owner", search_libraries_by_owner, arg::Text{"owner"});
  table.add("rename_library", rename_library, arg::Text{"repoId"}, arg::Text{"newName"});
  table.add("set_library_status", set_library_status, arg::Text{"repoId"}, arg::Text{"status"});
  table.add("transfer_library", transfer_library, arg::Text{"repoId"}, arg::Text{"newOwner"}, arg::Boolean{"reshare"});
  table.add("delete_library", delete_library, arg::Text{"repoId"});
  register_library_trash_commands(table);
}

}  // namespace tarvane
