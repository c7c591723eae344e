/*
 * Lists the deleted libraries page by page and restores or purges them, one at a time or, for
 * purging, the trash as a whole. Restore and purge share one id reader, which checks the id before
 * the handler runs. The three actions answer null on success, so a caller that shows the trash has
 * to list it again.
 */
#include "commands/library_trash.hpp"

#include "core/arguments.hpp"
#include "core/datetime.hpp"
#include "core/identity.hpp"

namespace tarvane {
namespace {

// The id trimmed and checked as a path segment, before the connection is
// asked for: blank is `emptyUsername`, "." and ".." `invalidRequestData`.
Result<std::string> trash_id_of(const std::string& repo_id) {
  return path_identifier(repo_id, api::trash_library_path);
}

}  // namespace

// A trashed library has its own, smaller shape: it carries deleteTime but no size, fileCount or
// status, so it cannot stand in for a LibraryDto. groupName is null when there is no group.
Json trash_library_dto(const api::RawTrashLibrary& library) {
  return Json{{"id", library.id},
              {"name", library.name},
              {"owner", library.owner},
              {"ownerName", library.owner_name},
              {"groupName", library.group_name ? Json(*library.group_name) : Json(nullptr)},
              {"deleteTime", optional_rfc3339(library.delete_time)}};
}

// The reply's repos are renamed to libraries, with the paging keys of list_libraries: currentPage
// from the server, perPage as requested.
Result<Json> list_trash_libraries(const api::ApiClient& client, std::uint32_t page, std::uint32_t per_page) {
  auto envelope = api::admin_list_trash_libraries(client, page, per_page);
  if (!envelope) return fail(envelope);
  Json libraries = Json::array();
  for (const api::RawTrashLibrary& library : envelope->repos) libraries.push_back(trash_library_dto(library));
  return Json{{"libraries", std::move(libraries)},
              {"hasNextPage", envelope->page_info.has_next_page},
              {"currentPage", envelope->page_info.current_page},
              {"perPage", per_page}};
}

Result<Json> restore_library(const api::ApiClient& client, const std::string& id) {
  return answer(api::admin_restore_library(client, id));
}

Result<Json> purge_library(const api::ApiClient& client, const std::string& id) {
  return answer(api::admin_purge_library(client, id));
}

Result<Json> empty_library_trash(const api::ApiClient& client) {
  return answer(api::admin_empty_library_trash(client));
}

void register_library_trash_commands(CommandTable& table) {
  // One reader serves both commands below, so an id accepted for restoring is accepted for purging
  // too.
  const arg::Checked trash_id{trash_id_of, arg::Text{"repoId"}};
  table.add_server_command("list_trash_libraries", list_trash_libraries, arg::Count{"page"}, arg::Count{"perPage"});
  table.add_server_command("restore_library", restore_library, trash_id);
  table.add_server_command("purge_library", purge_library, trash_id);
  // Takes no argument, so nothing narrows it to a page or an owner.
  table.add_server_command("empty_library_trash", empty_library_trash);
}

}  // namespace tarvane
