#include "commands/library_contents.hpp"

#include "commands/libraries.hpp"
#include "core/arguments.hpp"

namespace tarvane {

Json library_contents_dto(const api::LibraryContents& contents) {
  Json entries = Json::array();
  for (const api::ContentsEntry& entry : contents.entries) {
    entries.push_back(Json{{"name", entry.name},
                           {"isFile", entry.is_file},
                           {"sizeText", entry.size_text ? Json(*entry.size_text) : Json(nullptr)},
                           {"lastUpdate", entry.last_update}});
  }
  return Json{{"libraryId", contents.library_id},
              {"libraryName", contents.library_name},
              {"isSystemLibrary", contents.is_system_library},
              {"parentDir", contents.parent_dir},
              {"entries", std::move(entries)}};
}

Json system_library_dto(const api::SystemLibraryWire& library) {
  return Json{{"id", library.id}, {"name", library.name}, {"description", library.description}};
}

Json uploaded_file_dto(const api::UploadedWire& uploaded) {
  return Json{{"name", uploaded.name}, {"size", uploaded.size}};
}

Result<Json> list_library_contents(AppState& state, const std::string& repo_id, const std::string& parent_dir) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto contents = api::admin_list_dirents(*client, *id, parent_dir);
  if (!contents) return fail(contents);
  return library_contents_dto(*contents);
}

Result<Json> delete_dirent(AppState& state, const std::string& repo_id, const std::string& path,
                           const std::string& parent_dir) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto deleted = api::admin_delete_dirent(*client, *id, path); !deleted) return fail(deleted);
  // The entry is gone even when this listing fails; the failure is reported.
  auto contents = api::admin_list_dirents(*client, *id, parent_dir);
  if (!contents) return fail(contents);
  return library_contents_dto(*contents);
}

Result<Json> download_dirent_to(AppState& state, const std::string& repo_id, const std::string& path,
                                const std::string& target_path) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto saved = api::admin_download_dirent(*client, *id, path, target_path); !saved) return fail(saved);
  return Json(nullptr);
}

Result<Json> library_history_limit(AppState& state, const std::string& repo_id) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto days = api::admin_history_limit(*client, *id);
  if (!days) return fail(days);
  return Json(*days);
}

Result<Json> set_library_history_limit(AppState& state, const std::string& repo_id, std::int64_t keep_days) {
  auto id = library_id_of(repo_id);
  if (!id) return fail(id);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto days = api::admin_set_history_limit(*client, *id, keep_days);
  if (!days) return fail(days);
  return Json(*days);
}

Result<Json> system_library(AppState& state) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto library = api::admin_system_library(*client);
  if (!library) return fail(library);
  return system_library_dto(*library);
}

Result<Json> upload_to_system_library(AppState& state, const std::string& local_path, const std::string& parent_dir) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto link = api::admin_system_library_upload_link(*client, parent_dir);
  if (!link) return fail(link);
  auto uploaded = api::admin_upload_system_library_file(*client, *link, local_path, parent_dir);
  if (!uploaded) return fail(uploaded);
  return uploaded_file_dto(*uploaded);
}

void register_library_contents_commands(CommandTable& table) {
  table.add("list_library_contents", list_library_contents, arg::Text{"repoId"}, arg::Text{"parentDir"});
  table.add("delete_dirent", delete_dirent, arg::Text{"repoId"}, arg::Text{"path"}, arg::Text{"parentDir"});
  table.add("download_dirent_to", download_dirent_to, arg::Text{"repoId"}, arg::Text{"path"}, arg::Text{"targetPath"});
  table.add("library_history_limit", library_history_limit, arg::Text{"repoId"});
  table.add("set_library_history_limit", set_library_history_limit, arg::Text{"repoId"}, arg::Integer{"keepDays"});
  table.add("system_library", system_library);
  table.add("upload_to_system_library", upload_to_system_library, arg::Text{"localPath"}, arg::Text{"parentDir"});
}

}  // namespace tarvane
