/*
 * Streams files between the local disk and the NAS without holding a whole file in memory. An
 * upload feeds a multipart form from an open LocalFile; a download passes each piece of the body
 * to a PartialFile, which replaces the target only after the transfer has succeeded. Both can fail
 * on the local side in the middle of a transfer, so each looks at its recorded local failure
 * before the transport's result. is_file_reply separates file content from an error envelope.
 */
#include "api/nas_transfer.hpp"

#include <strings.h>

#include "api/local_file.hpp"
#include "api/multipart.hpp"
#include "api/partial_file.hpp"
#include "core/encoding.hpp"

namespace tarvane::api {
namespace {

// Accepts tab and 0x20 to 0x7E; an empty value passes too.
bool visible_ascii(std::string_view value) {
  for (unsigned char c : value) {
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
  }
  return true;
}

std::string content_type_of(const Headers& headers) {
  for (const auto& [name, value] : headers) {
    // The length test comes first because strncasecmp compares just 12 characters and would also
    // accept a longer name that starts alike.
    if (name.size() == 12 && strncasecmp(name.c_str(), "Content-Type", 12) == 0) {
      return visible_ascii(value) ? value : std::string();
    }
  }
  return {};
}

bool is_file_reply(long status, const Headers& headers) {
  // A substring search, so "application/json; charset=utf-8" is recognised as well. A 200 reply
  // without a content type counts as the file.
  return status == 200 && content_type_of(headers).find("application/json") == std::string::npos;
}

// DSM 7 refuses an upload onto an existing name, sent without an overwrite
// instruction, with 1805; 414 says the same.
AppError map_upload_error_code(std::uint32_t code) {
  if (code == 1805) return AppError::plain(ErrorCode::nasTargetExists);
  return map_filestation_error_code(code);
}

}  // namespace

Status nas_upload(const NasSession& session, const std::string& full_folder, const std::string& local_path) {
  const std::optional<std::string> name = final_name(local_path);
  if (!name) return fail(ErrorCode::localFileUnreadable, local_path);
  auto opened = LocalFile::open_regular(local_path);
  if (!opened) return fail(opened);
  // The form's reader below holds this reference, so `opened` must outlive the transfer.
  const LocalFile& file = **opened;

  auto form = MultipartForm::create();
  if (!form) return fail(form);
  form->add_text("api", "SYNO.FileStation.Upload");
  form->add_text("version", "2");
  form->add_text("method", "upload");
  form->add_text("path", full_folder);
  form->add_text("create_parents", "false");
  form->add_stream(
      "file", *name, "application/octet-stream", file.size(),
      [&file](char* buffer, std::size_t capacity) { return file.read(buffer, capacity); }, file.early_end());

  auto url = resolve_nas_url(session.base_url, session.cgi_path);
  if (!url) return fail(url);
  // Assigning the query replaces whatever the resolved URL had; the other parameters travel as
  // form parts.
  url->query = "_sid=" + encode_path_segment(session.sid);
  url->fragment.reset();
  auto reply = session.transfer_http->transfer(HttpRequest{.method = "POST",
                                                           .url = url->href(),
                                                           .headers = {{"Content-Type", form->content_type()}},
                                                           .streamed_body = form->body()});
  // A failed read of the local file also breaks the transfer. Checked first, the cause is reported
  // instead of the transport error that follows from it.
  if (form->failure()) return fail(*form->failure());
  if (!reply) return fail(map_nas_transport_error(reply.error()));
  return nas_call(*reply, map_upload_error_code);
}

Status nas_download(const NasSession& session, const std::string& full_path, const std::string& target) {
  auto url = filestation_url(session, session.cgi_path,
                             build_filestation_query("SYNO.FileStation.Download", 2, "download",
                                                     {{"path", filestation_array_param({full_path})},
                                                      {"mode", filestation_string_param("download")}}));
  if (!url) return fail(url);
  // Creates nothing on disk yet, so an error reply leaves no file. Once a piece is written, every
  // early return below removes the partial file through its destructor.
  auto partial = PartialFile::beside(target);
  if (!partial) return fail(partial);
  std::string error_body;
  bool file_reply = false;
  std::optional<AppError> local_failure;
  auto reply = session.transfer_http->transfer(
      HttpRequest{.method = "GET",
                  .url = std::move(*url),
                  .on_body = [&](long status, const Headers& headers, std::string_view piece) {
                    if (!is_file_reply(status, headers)) {
                      // Pieces of an error reply are collected, since the envelope can be parsed
                      // only when whole.
                      error_body.append(piece);
                      return true;
                    }
                    file_reply = true;
                    auto written = partial->write(piece);
                    if (!written) local_failure = std::move(written.error());
                    return written.has_value();
                  }});
  if (local_failure) return fail(std::move(*local_failure));
  if (!reply) {
    // Once the file's bytes flow, a break is the stream's, not the NAS's reachability.
    if (file_reply) return fail(ErrorCode::network, redact_url_queries(error_chain_text(reply.error().chain)));
    return fail(map_nas_transport_error(reply.error()));
  }
  // Judged again from the final reply, because on_body may never have run for an empty body.
  if (!is_file_reply(reply->status, reply->headers)) {
    const HttpReply error_reply{reply->status, reply->headers, std::move(error_body)};
    if (auto failed = nas_call(error_reply); !failed) return failed;
    // An envelope that reports success is still a failure here, as no file came with it.
    return fail(missing_nas_data(nas_reply_text(error_reply)));
  }
  // For an empty file this call creates the partial file. It must precede the rename, so that all
  // buffered bytes are written first.
  if (auto finished = partial->finish(); !finished) return finished;
  return partial->move_onto(target);
}

}  // namespace tarvane::api
