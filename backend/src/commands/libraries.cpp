#include "commands/libraries.hpp"

#include "commands/library_trash.hpp"
#include "core/arguments.hpp"
#include "core/group_role.hpp"
#include "core/identity.hpp"

namespace tarvane {
namespace {

Result<Json> update_library(AppState& state, const std::string& repo_id, const api::LibraryUpdate& update) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto library = api::admin_update_library(*client, repo_id, update);
  if (!library) return fail(library);
  return api::library_to_dto(*library);
}

}  // namespace

Result<std::string> library_id_of(const std::string& repo_id) {
  auto id = require_identifier(repo_id);
  if (!id) return fail(id);
  if (auto path = api::library_path(*id); !path) return fail(path);
  return id;
}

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
  return Json{{"libraries", api::library_dtos(listed->libraries)},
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
  return api::library_dtos(*found);
}

Result<Json> search_libraries_by_owner(AppState& state, const std::string& owner) {
  // The server decides what matches: the owner's form is not checked.
  auto trimmed = require_identifier(owner);
  if (!trimmed) return fail(trimmed);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto found = api::admin_libraries_by_owner(*client, *trimmed);
  if (!found) return fail(found);
  return api::library_dtos(*found);
}

Result<Json> rename_library(AppState& state, const std::string& repo_id, const std::string& new_name) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto name = api::validate_library_name(new_name);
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
