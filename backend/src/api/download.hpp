#pragma once
// Streams a file from a download link the server handed out to a local path.
//
//   auto saved = api::download(client, link, "/home/me/report.pdf");
//   if (!saved) return fail(saved);

#include <filesystem>
#include <string>

#include "api/client.hpp"
#include "core/app_error.hpp"

namespace tarvane::api {

// GETs the link on the transfer client with no header of our own (the link
// carries its own authorisation). Only status 200 is a file; any other is
// `serverOperationFailed` with server_error_text of its body, and nothing is
// written. The body goes piece by piece into ".{name}.{uuid}.partial" next to
// the target, which is then renamed onto the target, so the target is either
// untouched or the complete new file. No reply or a broken body is `network`,
// a local failure `localFileUnwritable`; both remove the partial file, except
// a failed rename, which leaves the complete partial file in place.
Status download(const ApiClient& client, const std::string& link, const std::filesystem::path& target);

}  // namespace tarvane::api
