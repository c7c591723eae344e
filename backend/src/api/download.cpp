/*
 * Routes the reply body by status while it arrives: a 200 goes to a partial file, anything else
 * into memory for the error text. Only after the send do the checks pick which failure to report
 * or move the file into place.
 */
#include "api/download.hpp"

#include <optional>

#include "api/http_client.hpp"
#include "api/partial_file.hpp"
#include "api/request.hpp"
#include "core/encoding.hpp"

namespace tarvane::api {

Status download(const ApiClient& client, const std::string& link, const std::filesystem::path& target) {
  auto partial = PartialFile::beside(target);
  if (!partial) return fail(partial);
  std::string failed_body;
  std::optional<AppError> local_failure;
  HttpRequest request{
      .method = "GET", .url = link, .on_body = [&](long status, const Headers&, std::string_view piece) {
        if (status != 200) {
          failed_body.append(piece);
          return true;
        }
        auto written = partial->write(piece);
        if (!written) local_failure = written.error();
        return written.has_value();
      }};
  ask_in_english(request);
  auto reply = client.transfer_http->send(request);
  // Checked before reply: a failed write stops the transfer, so send fails too, and its network
  // error would hide the local cause.
  if (local_failure) return fail(std::move(*local_failure));
  if (!reply) return fail(reply);
  if (reply->status != 200) return fail(ErrorCode::serverOperationFailed, server_error_text(utf8_lossy(failed_body)));
  if (auto finished = partial->finish(); !finished) return finished;
  return partial->move_onto(target);
}

}  // namespace tarvane::api
