#pragma once
// A multipart/form-data body written while it is sent: text parts and file
// parts whose bytes are read from their source as the request asks for them,
// so a file of any size costs no more memory than one read. Every part has a
// known length, so the body's whole length is declared up front.
//
//   auto form = MultipartForm::create();
//   form->add_text("path", "/backup");
//   form->add_stream("file", "a.txt", "application/octet-stream", size, read_chunk);
//   request.headers.emplace_back("Content-Type", form->content_type());
//   request.streamed_body = form->body();
//   ... send; then form->failure() tells whether a source stopped the body.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/http_client.hpp"
#include "core/app_error.hpp"

namespace tarvane::api {

// Fills at most `capacity` bytes and gives how many it wrote; 0 is the end.
using ChunkReader = std::function<Result<std::size_t>(char* buffer, std::size_t capacity)>;

class MultipartForm {
 public:
  // A form with a fresh random boundary.
  static Result<MultipartForm> create();

  void add_text(std::string_view name, std::string_view value);
  // `length` bytes read from `read`; a source that ends before them stops
  // the body with `early_end`. An empty content type writes no such line, so
  // nothing follows the file name in the part's header.
  void add_stream(std::string_view name, std::string_view file_name, std::string_view content_type,
                  std::uint64_t length, ChunkReader read, AppError early_end);

  // "multipart/form-data; boundary=..."
  std::string content_type() const;
  // The whole body, for a request; the form must outlive that request.
  BodySource body();
  // Why a source stopped the body, when one did.
  const std::optional<AppError>& failure() const { return failure_; }

 private:
  struct Segment {
    std::string bytes;
    // Set for a streamed part's content.
    ChunkReader read;
    std::uint64_t length = 0;
    std::optional<AppError> early_end;
  };
  explicit MultipartForm(std::string boundary) : boundary_(std::move(boundary)) {}
  void add_bytes(std::string bytes);
  std::optional<std::size_t> fill(char* buffer, std::size_t capacity);

  std::string boundary_;
  std::vector<Segment> segments_;
  bool closed_ = false;
  // Where the sending stands: the segment and the bytes of it already sent.
  std::size_t current_ = 0;
  std::uint64_t offset_ = 0;
  std::optional<AppError> failure_;
};

}  // namespace tarvane::api
