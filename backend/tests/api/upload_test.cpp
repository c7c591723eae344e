/*
 * Sends multipart forms through upload() and checks what the fake server received or which error
 * came back. The file part is pulled piece by piece from a ChunkReader that keeps its own
 * position, while its length is declared to the form beforehand. A source that fails or ends too
 * soon must surface with its own error instead of one from the transport. The readers only move
 * forward, so each upload gets a new form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "api/request.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

// A file part fed from a text, a piece at a time.
ChunkReader chunks_of(std::string text) {
  // The position lives in the lambda, which is why it is mutable. With "hello" and room for 3
  // bytes the calls return 3, 2 and then 0, which marks the end.
  return
      [text = std::move(text), at = std::size_t{0}](char* buffer, std::size_t capacity) mutable -> Result<std::size_t> {
        const std::size_t n = std::min(capacity, text.size() - at);
        text.copy(buffer, n, at);
        at += n;
        return n;
      };
}

// The declared length is separate from the content so that a test can make them disagree. The last
// argument of add_stream is the error to report when the source ends before that length.
MultipartForm form_with_file(std::string content, std::uint64_t declared) {
  auto form = MultipartForm::create();
  EXPECT_TRUE(form.has_value());
  form->add_text("parent_dir", "/");
  form->add_stream("file", "a \"b\".txt", "text/plain", declared, chunks_of(std::move(content)),
                   AppError::with_text(ErrorCode::localFileUnreadable, "ended early"));
  return std::move(*form);
}

TEST(Upload, StreamsTheFormWithItsLengthDeclaredAndWithoutTheToken) {
  test::FakeSeafile server;
  MultipartForm form = form_with_file("hello", 5);
  server.reply("POST", "/upload-api/.*", 200, R"([{"name":"a.txt"}])");
  // The query string is part of the link and has to reach the server along with the path.
  const std::string link = server.base_url() + "upload-api/abc?ret-json=1";

  auto uploaded = upload(server.client("secret"), link, form);
  ASSERT_TRUE(uploaded.has_value()) << uploaded.error().message();
  EXPECT_EQ(*uploaded, R"([{"name":"a.txt"}])");
  const auto request = server.last_request();
  EXPECT_EQ(request.target, "/upload-api/abc?ret-json=1");
  ASSERT_EQ(request.parts.size(), 2u);
  EXPECT_EQ(request.parts.find("parent_dir")->second.content, "/");
  const auto& file = request.parts.find("file")->second;
  // A bare quote would end the quoted file name in the part's header, so quotes are sent as %22.
  EXPECT_EQ(file.filename, "a %22b%22.txt");
  EXPECT_EQ(file.content_type, "text/plain");
  EXPECT_EQ(file.content, "hello");
  // The header carries the boundary that separates the parts, so it must be the one this form was
  // written with.
  EXPECT_EQ(request.header("Content-Type"), form.content_type());
  EXPECT_EQ(request.header("Transfer-Encoding"), std::nullopt);
  // As the length is known up front, it is sent as Content-Length and the body is not chunked.
  EXPECT_EQ(request.header("Content-Length"), std::to_string(form.body().length));
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_EQ(request.header("Authorization"), std::nullopt);
}

TEST(Upload, ASourceThatEndsBeforeItsDeclaredLengthFailsWithItsOwnError) {
  test::FakeSeafile server;
  // Three bytes come where five were declared, so the promised length cannot be met. The caller
  // should learn that the file was at fault, not the network.
  MultipartForm form = form_with_file("hel", 5);
  server.reply("POST", "/upload-api/.*", 200, "[]");
  auto uploaded = upload(server.client(), server.base_url() + "upload-api/x", form);
  ASSERT_FALSE(uploaded.has_value());
  EXPECT_EQ(uploaded.error().kind(), ErrorCode::localFileUnreadable);
  EXPECT_EQ(uploaded.error().detail(), "ended early");
}

// Bytes that show a piece lost, repeated or out of place.
std::string numbered_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  // i * 7 alone would repeat every 256 bytes and hide a swap of whole blocks. The slow i / 251
  // term shifts it: byte 0 is 0, but byte 256 is 1.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return bytes;
}

// At most `piece` bytes a read, failing once `fail_at` bytes have been given.
ChunkReader uneven_pieces(std::string text, std::size_t piece, std::optional<std::size_t> fail_at) {
  return [text = std::move(text), piece, fail_at, at = std::size_t{0}](
             char* buffer, std::size_t capacity) mutable -> Result<std::size_t> {
    // The failure comes at the start of a read, so all earlier pieces have been handed over. With
    // full reads of 4096, 512 of them reach 2,097,152, which is 100 short of the limit; one more
    // succeeds, and the next fails at 2,101,248.
    if (fail_at && at >= *fail_at) return fail(ErrorCode::localFileUnreadable, "Input/output error");
    const std::size_t n = std::min({capacity, piece, text.size() - at});
    text.copy(buffer, n, at);
    at += n;
    return n;
  };
}

// Several of libcurl's buffers' worth, each filled from many short reads.
TEST(Upload, ABodyOfManyShortReadsArrivesWholeOrFailsWithTheSourcesError) {
  test::FakeSeafile server;
  server.reply("POST", "/upload-api/.*", 200, "[]");
  // The size is 3,158,073 bytes, a multiple of neither piece size, so full reads leave a short
  // last one of 57 or 73 bytes.
  const std::string content = numbered_bytes(3 * 1024 * 1024 + 12'345);
  const struct {
    std::size_t piece;
    std::optional<std::size_t> fail_at;
  } cases[] = {{4096, std::nullopt}, {1000, std::nullopt}, {4096, 2 * 1024 * 1024 + 100}};
  for (const auto& c : cases) {
    auto form = MultipartForm::create();
    ASSERT_TRUE(form.has_value());
    form->add_text("parent_dir", "/");
    form->add_stream("file", "n.bin", "", content.size(), uneven_pieces(content, c.piece, c.fail_at),
                     AppError::with_text(ErrorCode::localFileUnreadable, "ended early"));
    server.clear_requests();
    auto uploaded = upload(server.client(), server.base_url() + "upload-api/x", *form);
    // The reader's "Input/output error" must come through, not "ended early", so that a failed
    // read can be told from a file that is too short.
    if (c.fail_at) {
      ASSERT_FALSE(uploaded.has_value());
      EXPECT_EQ(uploaded.error().kind(), ErrorCode::localFileUnreadable);
      EXPECT_EQ(uploaded.error().detail(), "Input/output error");
      continue;
    }
    ASSERT_TRUE(uploaded.has_value()) << c.piece << ": " << uploaded.error().message();
    const auto request = server.last_request();
    ASSERT_EQ(request.parts.size(), 2u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes.
    EXPECT_TRUE(request.parts.find("file")->second.content == content) << c.piece;
  }
}

// Even 201 fails, because only 200 counts as a finished upload. The detail follows the same rule
// as for downloads: the trimmed "error" text, or else a summary of the body.
TEST(Upload, AnyStatusButTwoHundredFails) {
  test::FakeSeafile server;
  const struct {
    int status;
    std::string body;
    std::string detail;
  } cases[] = {
      {201, "[]", "[]"},
      {403, R"({"error":"  Permission denied. "})", "Permission denied."},
      {500, "", "empty"},
  };
  for (const auto& c : cases) {
    server.reply("POST", "/upload-api/.*", c.status, c.body);
    // A form without parts is enough, since the outcome depends on the status alone.
    auto form = MultipartForm::create();
    ASSERT_TRUE(form.has_value());
    auto uploaded = upload(server.client(), server.base_url() + "upload-api/x", *form);
    ASSERT_FALSE(uploaded.has_value()) << c.status;
    EXPECT_EQ(uploaded.error().kind(), ErrorCode::uploadFailed);
    EXPECT_EQ(uploaded.error().detail(), c.detail);
  }
}

}  // namespace
}  // namespace tarvane::api
