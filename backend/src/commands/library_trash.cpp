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

Json trash_library_dto(const api::RawTrashLibrary& library) {
  return Json{{"id", library.id},
              {"name", library.name},
              {"owner", library.owner},
              {"ownerName", library.owner_name},
              {"groupName", library.group_name ? Json(*library.group_name) : Json(nullptr)},
              {"deleteTime", optional_rfc3339(library.delete_time)}};
}

Result<Json> list_trash_libraries(AppState& state, std::uint32_t page, std::uint32_t per_page) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto envelope = api::admin_list_trash_libraries(*client, page, per_page);
  if (!envelope) return fail(envelope);
  Json libraries = Json::array();
  for (const api::RawTrashLibrary& library : envelope->repos) libraries.push_back(trash_library_dto(library));
  return Json{{"libraries", std::move(libraries)},
              {"hasNextPage", envelope->page_info.has_next_page},
              {"currentPage", envelope->page_info.current_page},
              {"perPage", per_page}};
}

Result<Json> restore_library(AppState& state, const std::string& repo_id) {
  auto id = trash_id_of(repo_id);
  if (!id) return fail(id);
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto restored = api::admin_restore_library(*client, *id); !restored) return fail(restored);
  return Json(nullptr);
}

Result<Json> purge_library(AppState& state, const std::string& repo_id) {
  auto id = trash_id_of(repo_id);
  if (!id) return fail(id);
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto purged = api::admin_purge_library(*client, *id); !purged) return fail(purged);
  return Json(nullptr);
}

Result<Json> empty_library_trash(AppState& state) {
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto emptied = api::admin_empty_library_trash(*client); !emptied) return fail(emptied);
  return Json(nullptr);
}

void register_library_trash_commands(CommandTable& table) {
  table.add("list_trash_libraries", list_trash_libraries, arg::Count{"page"}, arg::Count{"perPage"});
  table.add("restore_library", restore_library, arg::Text{"repoId"});
  table.add("purge_library", purge_library, arg::Text{"repoId"});
  table.add("empty_library_trash", empty_library_trash);
}

}  // namespace tarvane
