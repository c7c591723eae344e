#pragma once
// The contents of one library on the administration API: its folder
// listing, the removal of one entry, the download link of one file, the
// history retention, and the system library with uploads into it. Transfer
// links the server hands out must be HTTPS and are used without the token.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "api/request.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

inline constexpr std::string_view system_library_path = "api/v2.1/admin/system-library/";
inline constexpr std::string_view system_library_upload_link_path = "api/v2.1/admin/system-library/upload-link/";

// One folder entry; sizes and times are the server's own texts.
struct DirentWire {
  bool is_file = false;
  std::string obj_name;
  std::string file_size;
  std::string last_update;
  static const strict::Record<DirentWire>& record();
};

struct ContentsWire {
  std::string repo_id;
  std::string repo_name;
  bool is_system_library = false;
  std::vector<DirentWire> dirent_list;
  static const strict::Record<ContentsWire>& record();
};

struct ContentsEntry {
  std::string name;
  bool is_file = false;
  // None when the server sent "" (a folder).
  std::optional<std::string> size_text;
  std::string last_update;
};

struct LibraryContents {
  std::string library_id;
  std::string library_name;
  bool is_system_library = false;
  // The folder as the caller asked for it, never the server's form of it.
  std::string parent_dir;
  std::vector<ContentsEntry> entries;
};

// "api/v2.1/admin/libraries/{id}/dirent/?path=" with the path form-encoded
// as given, and "&dl=1" for a download link. A path that is blank or "/"
// once trimmed is `invalidRequestData` with the path as given.
Result<std::string> dirent_path(std::string_view repo_id, std::string_view path, bool download);

// The contents check: 200/201 give the body; 401 `invalidCredentials`; 403
// `contentBrowsingDisabled` when the server's message holds "Feature
// disabled", else `adminRightsRevoked`; 404 `pathNotFound` with the server's
// message; any other status `unexpectedResponse`.
Result<std::string> check_contents_response(Result<Reply> sent);
// Its reading of 403 and 404; none for other statuses.
std::optional<AppError> contents_failure(long status, std::string_view body);

// The folder listed as "?parent_dir=" with the path form-encoded unchanged.
Result<LibraryContents> admin_list_dirents(const ApiClient& client, std::string_view repo_id,
                                           std::string_view parent_dir);
// DELETEs one file or folder; the server answers 200 for a missing one too.
// The body is not read, but an HTML page in its place is `responseNotJson`.
Status admin_delete_dirent(const ApiClient& client, std::string_view repo_id, std::string_view path);

// The reply to a download-link request; a missing link and null are alike.
struct DownloadWire {
  std::optional<std::string> download_url;
  static const strict::Record<DownloadWire>& record();
};

// The one-time link of one file: missing is `unknownServerData`, one that
// does not begin with "https://" `insecureUrl`.
Result<std::string> admin_dirent_download_url(const ApiClient& client, std::string_view repo_id, std::string_view path);
// The link, then the file streamed onto the target (see api/download.hpp).
Status admin_download_dirent(const ApiClient& client, std::string_view repo_id, std::string_view path,
                             const std::filesystem::path& target);

// Days of history kept: negative keeps all, 0 none.
struct HistoryLimitWire {
  std::int64_t keep_days = 0;
  static const strict::Record<HistoryLimitWire>& record();
};

// Only 200 gives the body; 401 `invalidCredentials`, 403
// `historyLimitNotApplicable`, 404 `libraryNotFound`, 520
// `serverOperationFailed` with the server's message, any other status (201
// too) `unexpectedResponse`.
Result<std::string> check_history_limit_response(Result<Reply> sent);
Result<std::int64_t> admin_history_limit(const ApiClient& client, std::string_view repo_id);
// PUTs `keep_days` as given and answers the value the server stored.
Result<std::int64_t> admin_set_history_limit(const ApiClient& client, std::string_view repo_id, std::int64_t keep_days);

struct SystemLibraryWire {
  std::string id;
  std::string name;
  std::string description;
  static const strict::Record<SystemLibraryWire>& record();
};

struct UploadLinkWire {
  std::string upload_link;
  static const strict::Record<UploadLinkWire>& record();
};

// One uploaded file as the file server names it (a taken name is renamed).
struct UploadedWire {
  std::string name;
  std::uint64_t size = 0;
  static const strict::Record<UploadedWire>& record();
};

// As the contents check, but any status outside its table is
// `serverOperationFailed` with the server's message.
Result<std::string> check_system_library_response(Result<Reply> sent);

Result<SystemLibraryWire> admin_system_library(const ApiClient& client);
// The upload link of a folder ("?path=" form-encoded as given), HTTPS only.
Result<std::string> admin_system_library_upload_link(const ApiClient& client, std::string_view parent_dir);
// Posts `parent_dir` and the local file (streamed, its length declared) to
// the link. The file is `localFileUnreadable` when its path has no final
// name, it is no regular file, or it cannot be read to its measured end; any
// status but 200 is `uploadFailed`; an empty reply list `unknownServerData`.
Result<UploadedWire> admin_upload_system_library_file(const ApiClient& client, const std::string& link,
                                                      const std::string& local_path, const std::string& parent_dir);

// A transfer link must begin with exactly "https://", else `insecureUrl`
// with the link.
Status require_https_link(std::string_view link);

}  // namespace tarvane::api
