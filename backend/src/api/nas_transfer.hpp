#pragma once
// Streaming a local file up into a NAS folder and a NAS file down to a local
// path, on the session's transfer client (no total time limit).

#include <string>

#include "api/nas_client.hpp"
#include "core/app_error.hpp"

namespace tarvane::api {

// POSTs api, version, method, path, create_parents and the file (last) as a
// multipart form to the CGI path with only `_sid` in the query. The local
// file is opened without blocking and measured through that descriptor; a
// path without a final name, a file that is not a regular file, a read
// failure or a file that ends before its measured size is
// `localFileUnreadable`.
Status nas_upload(const NasSession& session, const std::string& full_folder, const std::string& local_path);

// GETs the file. Only status 200 without "application/json" in its content
// type is the file, written beside the target under a hidden temporary name
// and moved onto it once complete; any other reply is read as an envelope
// and fails. A body that breaks is `network` (redacted), a local failure
// `localFileUnwritable`.
Status nas_download(const NasSession& session, const std::string& full_path, const std::string& target);

}  // namespace tarvane::api
