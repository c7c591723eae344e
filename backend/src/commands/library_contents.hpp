#pragma once
// The library contents commands: a folder's listing and the removal of one
// entry, the download of one file to a local path, the history retention,
// and the system library with uploads into it.

#include <cstdint>
#include <string>

#include "api/admin_library_contents.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// {libraryId, libraryName, isSystemLibrary, parentDir, entries: [{name,
// isFile, sizeText, lastUpdate}]}
Json library_contents_dto(const api::LibraryContents& contents);
// {id, name, description}
Json system_library_dto(const api::SystemLibraryWire& library);
// {name, size}
Json uploaded_file_dto(const api::UploadedWire& uploaded);

// Each command on one library is given its id as library_id_of checked it.

// LibraryContents of `parent_dir`, exactly as given.
Result<Json> list_library_contents(const api::ApiClient& client, const std::string& id, const std::string& parent_dir);
// Deletes `path`, then lists `parent_dir` again.
Result<Json> delete_dirent(const api::ApiClient& client, const std::string& id, const std::string& path,
                           const std::string& parent_dir);
// null once the file is complete at `target_path`, which is used unchanged.
Result<Json> download_dirent_to(const api::ApiClient& client, const std::string& id, const std::string& path,
                                const std::string& target_path);

Result<Json> library_history_limit(const api::ApiClient& client, const std::string& id);
// The server's answer, not the value sent.
Result<Json> set_library_history_limit(const api::ApiClient& client, const std::string& id, std::int64_t keep_days);

// {id, name, description}
Result<Json> system_library(const api::ApiClient& client);
// The first uploaded file: {name, size}.
Result<Json> upload_to_system_library(const api::ApiClient& client, const std::string& local_path,
                                      const std::string& parent_dir);

void register_library_contents_commands(CommandTable& table);

}  // namespace tarvane
