/*
 * Serves the contents of a library: listing and deleting entries, downloading a file, reading or
 * setting the history limit, and uploading into the system library. Most handlers make one API
 * call and pass its reply through a converter. Deleting and uploading take two calls in a fixed
 * order, where a failure of the first stops the second. Registration reuses the id reader of the
 * libraries commands, so ids are trimmed and checked in the same way.
 */
#include "commands/library_contents.hpp"

#include "commands/libraries.hpp"
#include "core/arguments.hpp"

namespace tarvane {

// The entries keep the order of the reply. An empty folder gives [], because the array is created
// before the loop.
Json library_contents_dto(const api::LibraryContents& contents) {
  Json entries = Json::array();
  for (const api::ContentsEntry& entry : contents.entries) {
    // An entry that carries no size text gets sizeText null, so the key is present for files and
    // folders alike.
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

Result<Json> list_library_contents(const api::ApiClient& client, const std::string& id, const std::string& parent_dir) {
  return answer(api::admin_list_dirents(client, id, parent_dir), library_contents_dto);
}

// Nothing ties parent_dir to path: the caller passes the folder it wants to see afterwards.
// Deleting "/a/b" with parent_dir "/a" answers with what is left in "/a".
Result<Json> delete_dirent(const api::ApiClient& client, const std::string& id, const std::string& path,
                           const std::string& parent_dir) {
  // A failed deletion returns here, so a listing in the answer means the deletion was accepted. An
  // error alone does not tell which of the two calls failed.
  if (auto deleted = api::admin_delete_dirent(client, id, path); !deleted) return fail(deleted);
  // The entry is gone even when this listing fails; the failure is reported.
  return answer(api::admin_list_dirents(client, id, parent_dir), library_contents_dto);
}

Result<Json> download_dirent_to(const api::ApiClient& client, const std::string& id, const std::string& path,
                                const std::string& target_path) {
  return answer(api::admin_download_dirent(client, id, path, target_path));
}

// The days are answered as a bare JSON value, not inside an object. The setter below does the
// same, so a caller can read both answers alike.
Result<Json> library_history_limit(const api::ApiClient& client, const std::string& id) {
  return answer(api::admin_history_limit(client, id), [](auto days) { return Json(days); });
}

Result<Json> set_library_history_limit(const api::ApiClient& client, const std::string& id, std::int64_t keep_days) {
  return answer(api::admin_set_history_limit(client, id, keep_days), [](auto days) { return Json(days); });
}

Result<Json> system_library(const api::ApiClient& client) {
  return answer(api::admin_system_library(client), system_library_dto);
}

Result<Json> upload_to_system_library(const api::ApiClient& client, const std::string& local_path,
                                      const std::string& parent_dir) {
  // The upload needs this link, so it is requested first, and for the same parent_dir the file is
  // then sent to. Without a link the function returns before the upload of the local file begins.
  auto link = api::admin_system_library_upload_link(client, parent_dir);
  if (!link) return fail(link);
  return answer(api::admin_upload_system_library_file(client, *link, local_path, parent_dir), uploaded_file_dto);
}

// The readers follow the order of the handler's parameters after the client.
void register_library_contents_commands(CommandTable& table) {
  table.add_server_command("list_library_contents", list_library_contents, library_id_argument(),
                           arg::Text{"parentDir"});
  // path and parentDir are both plain text, so swapping them would still compile, and the command
  // would then delete the folder instead of the entry.
  table.add_server_command("delete_dirent", delete_dirent, library_id_argument(), arg::Text{"path"},
                           arg::Text{"parentDir"});
  table.add_server_command("download_dirent_to", download_dirent_to, library_id_argument(), arg::Text{"path"},
                           arg::Text{"targetPath"});
  table.add_server_command("library_history_limit", library_history_limit, library_id_argument());
  table.add_server_command("set_library_history_limit", set_library_history_limit, library_id_argument(),
                           arg::Integer{"keepDays"});
  // No readers are given, since the handler takes the client alone: the system library is not
  // chosen by an id.
  table.add_server_command("system_library", system_library);
  table.add_server_command("upload_to_system_library", upload_to_system_library, arg::Text{"localPath"},
                           arg::Text{"parentDir"});
}

}  // namespace tarvane
