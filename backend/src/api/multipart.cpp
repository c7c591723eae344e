/*
 * Builds a form as a list of segments, each either literal bytes or a reader with a declared
 * length, and replays them in order as one request body. The add calls append segments, body()
 * closes the form, sums the lengths and rewinds, and fill() then copies or reads one piece per
 * call. A reader's failure is kept in the form, since the body callback itself can only report
 * that it stopped.
 */
#include "api/multipart.hpp"

#include <algorithm>
#include <cstring>

#include "core/uuid.hpp"

namespace tarvane::api {
namespace {

// Names travel inside double quotes: a quote or a line break in them would
// end the header early, so they are escaped as browsers escape them.
std::string quoted(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

}  // namespace

Result<MultipartForm> MultipartForm::create() {
  auto id = Uuid::random();
  if (!id) return fail(id);
  // The 24 dashes and the 32 hex digits of a UUID without its hyphens give 56 characters, within
  // the 70 that multipart allows.
  std::string boundary = "------------------------";
  for (char c : id->text()) {
    if (c != '-') boundary += c;
  }
  return MultipartForm(std::move(boundary));
}

void MultipartForm::add_bytes(std::string bytes) {
  // Literal bytes join the previous literal segment; after a streamed one a new segment starts, so
  // they are sent behind the stream.
  if (!segments_.empty() && !segments_.back().read) {
    segments_.back().bytes += bytes;
  } else {
    segments_.push_back(Segment{.bytes = std::move(bytes)});
  }
}

void MultipartForm::add_text(std::string_view name, std::string_view value) {
  add_bytes("--" + boundary_ + "\r\nContent-Disposition: form-data; name=\"" + quoted(name) + "\"\r\n\r\n" +
            std::string(value) + "\r\n");
}

void MultipartForm::add_stream(std::string_view name, std::string_view file_name, std::string_view content_type,
                               std::uint64_t length, ChunkReader read, AppError early_end) {
  std::string header = "--" + boundary_ + "\r\nContent-Disposition: form-data; name=\"" + quoted(name) +
                       "\"; filename=\"" + quoted(file_name) + "\"\r\n";
  if (!content_type.empty()) header += "Content-Type: " + std::string(content_type) + "\r\n";
  add_bytes(header + "\r\n");
  segments_.push_back(Segment{.read = std::move(read), .length = length, .early_end = std::move(early_end)});
  add_bytes("\r\n");
}

std::string MultipartForm::content_type() const { return "multipart/form-data; boundary=" + boundary_; }

BodySource MultipartForm::body() {
  // The closing delimiter is written once, so a second call does not repeat it. Parts belong
  // before the first call, as later ones would land behind that delimiter.
  if (!closed_) {
    add_bytes("--" + boundary_ + "--\r\n");
    closed_ = true;
  }
  std::uint64_t length = 0;
  for (const Segment& segment : segments_) length += segment.read ? segment.length : segment.bytes.size();
  current_ = 0;
  offset_ = 0;
  failure_.reset();
  // The callback holds this form's address, so the form must also stay unmoved while the request
  // runs.
  return BodySource{length, [this](char* buffer, std::size_t capacity) { return fill(buffer, capacity); }};
}

std::optional<std::size_t> MultipartForm::fill(char* buffer, std::size_t capacity) {
  while (current_ < segments_.size()) {
    Segment& segment = segments_[current_];
    const std::uint64_t size = segment.read ? segment.length : segment.bytes.size();
    // This also steps over a stream of length 0 without calling its reader.
    if (offset_ >= size) {
      ++current_;
      offset_ = 0;
      continue;
    }
    // The minimum is taken in 64 bits and never exceeds capacity, so the cast loses nothing. With
    // length 10000, offset 8192 and capacity 4096 it is 1808, which also keeps a source that has
    // grown from overrunning the declared length.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size - offset_));
    if (!segment.read) {
      std::memcpy(buffer, segment.bytes.data() + offset_, wanted);
      offset_ += wanted;
      return wanted;
    }
    auto got = segment.read(buffer, wanted);
    if (!got) {
      failure_ = std::move(got.error());
      return std::nullopt;
    }
    // Bytes are still owed here, so an end of the source would leave the body shorter than its
    // declared length.
    if (*got == 0) {
      failure_ = segment.early_end;
      return std::nullopt;
    }
    offset_ += *got;
    return *got;
  }
  return 0;
}

}  // namespace tarvane::api
