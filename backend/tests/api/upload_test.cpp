#include <gtest/gtest.h>

#include <algorithm>

#include "api/request.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

// A file part fed from a text, a piece at a time.
ChunkReader chunks_of(std::string text) {
  return
      [text = std::move(text), at = std::size_t{0}](char* buffer, std::size_t capacity) mutable -> Result<std::size_t> {
        const std::size_t n = std::min(capacity, text.size() - at);
        text.copy(buffer, n, at);
        at += n;
        return n;
      };
}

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
  const std::string link = server.base_url() + "upload-api/abc?ret-json=1";

  auto uploaded = upload(server.client("secret"), link, form);
  ASSERT_TRUE(uploaded.has_value()) << uploaded.error().message();
  EXPECT_EQ(*uploaded, R"([{"name":"a.txt"}])");
  const auto request = server.last_request();
  EXPECT_EQ(request.target, "/upload-api/abc?ret-json=1");
  ASSERT_EQ(request.parts.size(), 2u);
  EXPECT_EQ(request.parts.find("parent_dir")->second.content, "/");
  const auto& file = request.parts.find("file")->second;
  EXPECT_EQ(file.filename, "a %22b%22.txt");
  EXPECT_EQ(file.content_type, "text/plain");
  EXPECT_EQ(file.content, "hello");
  EXPECT_EQ(request.header("Content-Type"), form.content_type());
  EXPECT_EQ(request.header("Transfer-Encoding"), std::nullopt);
  EXPECT_EQ(request.header("Content-Length"), std::to_string(form.body().length));
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_EQ(request.header("Authorization"), std::nullopt);
}

TEST(Upload, ASourceThatEndsBeforeItsDeclaredLengthFailsWithItsOwnError) {
  test::FakeSeafile server;
  MultipartForm form = form_with_file("hel", 5);
  server.reply("POST", "/upload-api/.*", 200, "[]");
  auto uploaded = upload(server.client(), server.base_url() + "upload-api/x", form);
  ASSERT_FALSE(uploaded.has_value());
  EXPECT_EQ(uploaded.error().kind(), ErrorCode::localFileUnreadable);
  EXPECT_EQ(uploaded.error().detail(), "ended early");
}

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
