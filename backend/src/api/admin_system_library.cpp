// The system library and uploads into it, from the contents module.

#include <utility>

#include "api/admin_library_contents.hpp"
#include "api/local_file.hpp"
#include "api/multipart.hpp"
#include "core/encoding.hpp"

namespace tarvane::api {
namespace {

// Failures the contents module knows keep their own error. The rest become serverOperationFailed
// with the server's text, so the function never returns an empty optional and no failure put to it
// stays unnamed.
const ReplyCheck& system_library_check() {
  static const ReplyCheck check{.known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
    if (auto known = contents_failure(status, body)) return known;
    return AppError::with_text(ErrorCode::serverOperationFailed, error_msg_text(body));
  }};
  return check;
}

}  // namespace

const strict::Record<SystemLibraryWire>& SystemLibraryWire::record() {
  static const strict::Record<SystemLibraryWire> r{"SystemLibraryWire",
                                                   {
                                                       strict::field("id", &SystemLibraryWire::id),
                                                       strict::field("name", &SystemLibraryWire::name),
                                                       strict::field("description", &SystemLibraryWire::description),
                                                   }};
  return r;
}

const strict::Record<UploadLinkWire>& UploadLinkWire::record() {
  static const strict::Record<UploadLinkWire> r{"UploadLinkWire",
                                                {strict::field("upload_link", &UploadLinkWire::upload_link)}};
  return r;
}

const strict::Record<UploadedWire>& UploadedWire::record() {
  static const strict::Record<UploadedWire> r{"UploadedWire",
                                              {
                                                  strict::field("name", &UploadedWire::name),
                                                  strict::field("size", &UploadedWire::size),
                                              }};
  return r;
}

// For replies fetched elsewhere that must be judged by the same rules; it hands back the body
// undecoded.
Result<std::string> check_system_library_response(Result<Reply> sent) {
  return check_reply(std::move(sent), system_library_check());
}

Result<SystemLibraryWire> admin_system_library(const ApiClient& client) {
  return decode_checked<SystemLibraryWire>(get(client, system_library_path), system_library_check());
}

// The directory is encoded as a query value, so an "&" or "#" in a folder name stays part of
// `path` instead of ending it.
Result<std::string> admin_system_library_upload_link(const ApiClient& client, std::string_view parent_dir) {
  const std::string path = std::string(system_library_upload_link_path) + "?path=" + encode_query_value(parent_dir);
  auto wire = decode_checked<UploadLinkWire>(get(client, path), system_library_check());
  if (!wire) return fail(wire);
  // The link comes from the server's reply, so it is checked before a caller can send a file to
  // it.
  if (auto secure = require_https_link(wire->upload_link); !secure) return fail(secure);
  return std::move(wire->upload_link);
}

// The link, the name and the file are checked in that order before anything is sent, so a bad
// argument costs no request.
Result<UploadedWire> admin_upload_system_library_file(const ApiClient& client, const std::string& link,
                                                      const std::string& local_path, const std::string& parent_dir) {
  // Checked here as well, since the link is a plain argument and need not come from the call
  // above.
  if (auto secure = require_https_link(link); !secure) return fail(secure);
  const std::optional<std::string> name = final_name(local_path);
  // A name that utf8_lossy would alter is refused, because the file would otherwise be stored
  // under a different name. The error carries the path in its lossy form, which can be shown.
  if (!name || utf8_lossy(*name) != *name) return fail(ErrorCode::localFileUnreadable, utf8_lossy(local_path));
  auto opened = LocalFile::open_regular(local_path);
  if (!opened) return fail(opened);
  // `opened` keeps the file; the stream callback below holds only this reference, so both must
  // live until upload() has returned.
  const LocalFile& file = **opened;

  auto form = MultipartForm::create();
  if (!form) return fail(form);
  form->add_text("parent_dir", parent_dir);
  // No content type: the file server takes the part as it comes.
  form->add_stream(
      "file", *name, "", file.size(),
      [&file](char* buffer, std::size_t capacity) { return file.read(buffer, capacity); }, file.early_end());
  // The file is read during this call, through the callback, and not when the part is added.
  auto body = upload(client, link, *form);
  if (!body) return fail(body);
  // The server answers with a list even for one file. A single file was sent, so the first entry
  // describes it.
  auto uploaded = decode_reply<std::vector<UploadedWire>>(*body);
  if (!uploaded) return fail(uploaded);
  // Without this test an empty list would make front() undefined behaviour.
  if (uploaded->empty()) return fail(ErrorCode::unknownServerData, response_detail(*body));
  return std::move(uploaded->front());
}

}  // namespace tarvane::api
