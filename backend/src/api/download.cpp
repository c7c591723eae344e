#include "api/download.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>

#include "api/http_client.hpp"
#include "api/request.hpp"
#include "core/encoding.hpp"
#include "core/uuid.hpp"

namespace tarvane::api {
namespace {

AppError unwritable(int error_number) {
  return AppError::with_text(ErrorCode::localFileUnwritable, std::generic_category().message(error_number));
}

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Where the body of a 200 reply goes while it arrives. The file is created
// with the first piece, or after the reply when the body is empty.
class PartialFile {
 public:
  explicit PartialFile(std::filesystem::path path) : path_(std::move(path)) {}
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  // An interrupted download leaves nothing behind; the failure that
  // interrupted it is what the caller reports, so a failed removal is ignored.
  ~PartialFile() {
    if (!kept_) {
      file_.reset();
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
    }
  }

  Status write(std::string_view piece) {
    if (auto opened = open(); !opened) return opened;
    if (std::fwrite(piece.data(), 1, piece.size(), file_.get()) != piece.size()) return fail(unwritable(errno));
    return {};
  }

  Status finish() {
    if (auto opened = open(); !opened) return opened;
    if (std::fflush(file_.get()) != 0) return fail(unwritable(errno));
    if (std::fclose(file_.release()) != 0) return fail(unwritable(errno));
    return {};
  }

  // The temporary file stays where it is when the rename fails: it is complete.
  Status move_onto(const std::filesystem::path& target) {
    kept_ = true;
    std::error_code error;
    std::filesystem::rename(path_, target, error);
    if (error) return fail(ErrorCode::localFileUnwritable, error.message());
    return {};
  }

 private:
  Status open() {
    if (file_ || created_) return {};
    // "w" empties a leftover file of the same name.
    file_.reset(std::fopen(path_.c_str(), "wb"));
    if (!file_) return fail(unwritable(errno));
    created_ = true;
    return {};
  }

  std::filesystem::path path_;
  std::unique_ptr<std::FILE, CloseFile> file_;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

Status download(const ApiClient& client, const std::string& link, const std::filesystem::path& target) {
  auto id = Uuid::random();
  if (!id) return fail(id);
  // Every download has its own temporary file, even two to the same target.
  PartialFile partial(target.parent_path() /
                      fmt::format(".{}.{}.partial", target.filename().string(), id->text()));
  std::string failed_body;
  std::optional<AppError> local_failure;
  HttpRequest request{.method = "GET",
                      .url = link,
                      .on_body = [&](long status, const Headers&, std::string_view piece) {
                        if (status != 200) {
                          failed_body.append(piece);
                          return true;
                        }
                        auto written = partial.write(piece);
                        if (!written) local_failure = written.error();
                        return written.has_value();
                      }};
  ask_in_english(request);
  auto reply = client.transfer_http->send(request);
  if (local_failure) return fail(std::move(*local_failure));
  if (!reply) return fail(reply);
  if (reply->status != 200) return fail(ErrorCode::serverOperationFailed, server_error_text(utf8_lossy(failed_body)));
  if (auto finished = partial.finish(); !finished) return finished;
  return partial.move_onto(target);
}

}  // namespace tarvane::api
