#include <gtest/gtest.h>

#include "api/request.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

TEST(Upload, SendsTheBodyWholeWithoutTheToken) {
  test::FakeSeafile server;
  const MultipartBody body{"multipart/form-data; boundary=XyZ",
                           "--XyZ\r\nContent-Disposition: form-data; name=\"parent_dir\"\r\n\r\n/\r\n"
                           "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.txt\"\r\n"
                           "Content-Type: text/plain\r\n\r\nhello\r\n--XyZ--\r\n"};
  server.reply("POST", "/upload-api/.*", 200, R"([{"name":"a.txt"}])");
  const std::string link = server.base_url() + "upload-api/abc?ret-json=1";

  auto uploaded = upload(server.client("secret"), link, body);
  ASSERT_TRUE(uploaded.has_value()) << uploaded.error().message();
  EXPECT_EQ(*uploaded, R"([{"name":"a.txt"}])");
  const auto request = server.last_request();
  EXPECT_EQ(request.target, "/upload-api/abc?ret-json=1");
  ASSERT_EQ(request.parts.size(), 2u);
  EXPECT_EQ(request.parts.find("parent_dir")->second.content, "/");
  const auto& file = request.parts.find("file")->second;
  EXPECT_EQ(file.filename, "a.txt");
  EXPECT_EQ(file.content_type, "text/plain");
  EXPECT_EQ(file.content, "hello");
  EXPECT_EQ(request.header("Content-Type"), body.content_type);
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_EQ(request.header("Authorization"), std::nullopt);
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
    auto uploaded = upload(server.client(), server.base_url() + "upload-api/x", {"multipart/form-data; boundary=b", "--b--\r\n"});
    ASSERT_FALSE(uploaded.has_value()) << c.status;
    EXPECT_EQ(uploaded.error().kind(), ErrorCode::uploadFailed);
    EXPECT_EQ(uploaded.error().detail(), c.detail);
  }
}

}  // namespace
}  // namespace tarvane::api
