// The reply check's status rules, the body summary and the decoder's
// refusals, each through a real reply of the fake server.

#include <gtest/gtest.h>

#include "api/request.hpp"
#include "core/page_info.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

// Each test sends a real request through get and hands the reply to check_reply, so the rules are
// tested on what the HTTP client delivers, not on replies built by hand.
class ReplyRules : public ::testing::Test {
 protected:
  Result<std::string> answer(int status, std::string body, const ReplyCheck& check,
                             std::string content_type = "application/json") {
    // The handler outlives this call, so it copies the status, body and content type. Calling
    // answer again registers the same path anew, and the latest reply is the one served.
    server.route("GET", "/answer", [=](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, content_type);
    });
    return check_reply(get(client, "answer"), check);
  }

  test::FakeSeafile server;
  // Members are initialised in the order they are declared, so the client must stay below the
  // server it is made from.
  ApiClient client = server.client();
  const ReplyCheck users{.not_permitted = ErrorCode::userManagementNotPermitted,
                         .not_found = AppError::plain(ErrorCode::userNotFound)};
};

// A detail of nullopt means that the error must carry none, which is not the same as an empty
// text.
struct StatusCase {
  int status;
  std::string body;
  ErrorCode code;
  std::optional<std::string> detail;
};

// 401 has its own code whatever the check says, while 403 and 404 take the codes the check names,
// without a detail. The rest become unexpectedResponse with the status and a body summary, so 502
// with a page gives "HTTP 502: HTML". The 302 has no Location header, so it comes back as it is.
TEST_F(ReplyRules, StatusRules) {
  const std::vector<StatusCase> cases = {
      {401, R"({"detail":"Invalid token"})", ErrorCode::invalidCredentials, std::nullopt},
      {403, "", ErrorCode::userManagementNotPermitted, std::nullopt},
      {404, "", ErrorCode::userNotFound, std::nullopt},
      {500, "", ErrorCode::unexpectedResponse, "HTTP 500: empty"},
      {502, "  <html><body>Bad gateway</body></html>", ErrorCode::unexpectedResponse, "HTTP 502: HTML"},
      {400, R"({"error_msg":"bad"})", ErrorCode::unexpectedResponse, R"(HTTP 400: {"error_msg":"bad"})"},
      {302, "", ErrorCode::unexpectedResponse, "HTTP 302: empty"},
  };
  for (const auto& c : cases) {
    auto result = answer(c.status, c.body, users);
    ASSERT_FALSE(result.has_value()) << c.status;
    EXPECT_EQ(result.error().kind(), c.code) << c.status;
    EXPECT_EQ(result.error().detail(), c.detail) << c.status;
  }
  // Both 200 and 201 pass by default, and the body is returned unchanged.
  EXPECT_EQ(answer(200, "[1]", users), "[1]");
  EXPECT_EQ(answer(201, "{}", users), "{}");
  // A 500 is a reply like any other for the helper.
  server.reply("GET", "/answer", 500, "");
  // get fails only when no reply arrives. Turning a status into an error is left to check_reply.
  EXPECT_EQ(get(client, "answer")->status, 500);
}

TEST_F(ReplyRules, CallsWithoutCodesTreatTheirStatusAsUnexpected) {
  // With no codes set, 403 and 404 lose their special meaning and are reported with their status,
  // as a 500 would be.
  const ReplyCheck bare{};
  auto not_found = answer(404, "Not found", bare);
  EXPECT_EQ(not_found.error().kind(), ErrorCode::unexpectedResponse);
  EXPECT_EQ(not_found.error().detail(), "HTTP 404: Not found");
  EXPECT_EQ(answer(403, "", bare).error().detail(), "HTTP 403: empty");
  // Turning accepts_created off makes 201 an error even though it is a success in HTTP.
  const ReplyCheck only_ok{.not_permitted = ErrorCode::adminRightsRevoked, .accepts_created = false};
  EXPECT_EQ(answer(201, "{}", only_ok).error().detail(), "HTTP 201: {}");
}

TEST_F(ReplyRules, ACheckTakingEverySuccessAcceptsAnyTwoHundredStatus) {
  // The range runs from 200 to 299, so 299 passes and 300 fails. The option changes nothing for
  // errors: 401 is still invalidCredentials, and 403 without a code is still unexpected.
  const ReplyCheck any{.accepts_any_success = true};
  EXPECT_EQ(answer(200, "{}", any), "{}");
  EXPECT_EQ(answer(202, "[]", any), "[]");
  EXPECT_EQ(answer(204, "", any), "");
  EXPECT_EQ(answer(299, "{}", any), "{}");
  EXPECT_EQ(answer(300, "", any).error().detail(), "HTTP 300: empty");
  EXPECT_EQ(answer(401, "", any).error().kind(), ErrorCode::invalidCredentials);
  EXPECT_EQ(answer(403, "{}", any).error().detail(), "HTTP 403: {}");
  // Without the option a 204 is no success.
  EXPECT_EQ(answer(204, "", ReplyCheck{}).error().detail(), "HTTP 204: empty");
}

TEST_F(ReplyRules, KnownServerMessagesComeBeforeTheGenericCodes) {
  // known_failure is asked before not_permitted applies. The 403 with "already exists" therefore
  // becomes groupNameConflict, while the 403 with "no" gets nullopt from it and falls back to
  // groupManagementNotPermitted.
  const ReplyCheck groups{
      .not_permitted = ErrorCode::groupManagementNotPermitted,
      .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
        const std::string message = error_msg_text(body);
        // Both the status and the text must match, because the same status also stands for
        // failures that have nothing to do with names.
        if ((status == 400 || status == 403) && message.find("already exists") != std::string::npos) {
          return AppError::with_text(ErrorCode::groupNameConflict, message);
        }
        return std::nullopt;
      }};
  auto conflict = answer(403, R"({"error_msg":"Group x already exists."})", groups);
  EXPECT_EQ(conflict.error().kind(), ErrorCode::groupNameConflict);
  EXPECT_EQ(conflict.error().detail(), "Group x already exists.");
  EXPECT_EQ(answer(403, R"({"error_msg":"no"})", groups).error().kind(), ErrorCode::groupManagementNotPermitted);
  // 401 is never reinterpreted.
  EXPECT_EQ(answer(401, R"({"error_msg":"already exists"})", groups).error().kind(), ErrorCode::invalidCredentials);
}

TEST_F(ReplyRules, BodySummary) {
  // This is one character of two bytes in UTF-8. It shows that the summary's limit of 300 counts
  // characters, not bytes: 400 of them are 800 bytes and are cut to 600 bytes plus the ellipsis,
  // with no character split.
  const std::string two_byte = "\xC3\xA9";
  std::string four_hundred;
  for (int i = 0; i < 400; ++i) four_hundred += two_byte;
  std::string three_hundred_twobyte;
  for (int i = 0; i < 300; ++i) three_hundred_twobyte += two_byte;
  // Surrounding whitespace is dropped first, so a blank body counts as "empty" and a page is
  // recognised behind leading blanks. A text of exactly 300 characters stays whole, and one of 301
  // is cut and gets the ellipsis.
  const struct {
    std::string body;
    std::string summary;
  } cases[] = {
      {" \n\t\r\n ", "empty"},
      {"\n   <!DOCTYPE html>", "HTML"},
      {"  plain text \n", "plain text"},
      {std::string(300, 'x'), std::string(300, 'x')},
      {std::string(301, 'x'), std::string(300, 'x') + "\xE2\x80\xA6"},
      {four_hundred, three_hundred_twobyte + "\xE2\x80\xA6"},
  };
  for (const auto& c : cases) {
    // The check is left empty and the status is 500, so no code of its own gets in the way and the
    // detail shows the summary.
    auto result = answer(500, c.body, {}, "text/plain");
    EXPECT_EQ(result.error().detail(), "HTTP 500: " + c.summary) << c.body;
  }
}

// error_msg_text returns the field as it stands, even if it is only blanks, while
// server_error_text trims it and treats blanks as no message. When the field is empty, missing or
// not a string, or the body is not a JSON object, the result is the summary of the whole body.
TEST(ErrorTexts, ServerMessagesOrTheSummary) {
  EXPECT_EQ(error_msg_text(R"({"error_msg":"  Name taken "})"), "  Name taken ");
  EXPECT_EQ(error_msg_text(R"({"error_msg":"   "})"), "   ");
  EXPECT_EQ(error_msg_text(R"({"error_msg":""})"), R"({"error_msg":""})");
  EXPECT_EQ(error_msg_text(R"({"error_msg":5})"), R"({"error_msg":5})");
  EXPECT_EQ(error_msg_text(R"(["error_msg"])"), R"(["error_msg"])");
  EXPECT_EQ(error_msg_text("not json"), "not json");
  EXPECT_EQ(error_msg_text("<html>"), "HTML");
  EXPECT_EQ(server_error_text(R"({"error":"  quota  "})"), "quota");
  EXPECT_EQ(server_error_text(R"({"error":"   "})"), R"({"error":"   "})");
  EXPECT_EQ(server_error_text("{broken"), "{broken");
}

TEST_F(ReplyRules, DecoderRefusals) {
  // The plain case comes first: has_next_page true and current_page 2 give PageInfo{true, 2}.
  EXPECT_EQ(decode_reply<PageInfo>(*answer(200, R"({"has_next_page":true,"current_page":2})", {})),
            (PageInfo{true, 2}));
  // Columns count from 1. In the first case null fills columns 18 to 21 and the error names 21,
  // its last character; in "{} {}" the second brace is column 4. A page of HTML gets its own code
  // without a detail, apart from JSON that is merely wrong.
  const struct {
    std::string body;
    ErrorCode code;
    std::optional<std::string> detail;
  } cases[] = {
      {R"({"has_next_page":null})", ErrorCode::unexpectedResponse,
       "invalid type: null, expected a boolean at line 1 column 21"},
      {R"({"current_page":1,"current_page":2})", ErrorCode::unexpectedResponse,
       "duplicate field `current_page` at line 1 column 34"},
      {R"({"current_page":2.0})", ErrorCode::unexpectedResponse,
       "invalid type: floating point, expected u32 at line 1 column 19"},
      {"{} {}", ErrorCode::unexpectedResponse, "trailing characters at line 1 column 4"},
      {"  \n<html>Login</html>", ErrorCode::responseNotJson, std::nullopt},
  };
  for (const auto& c : cases) {
    auto body = answer(200, c.body, {});
    // The status is 200, so the check lets each of these bodies through, and the refusal comes
    // from the decoder alone.
    ASSERT_TRUE(body.has_value());
    auto page = decode_reply<PageInfo>(*body);
    ASSERT_FALSE(page.has_value()) << c.body;
    EXPECT_EQ(page.error().kind(), c.code) << c.body;
    EXPECT_EQ(page.error().detail(), c.detail) << c.body;
  }
}

// The smallest type the decoder can fill, with one required field. The record is a function-local
// static, so it is built on first use and shared afterwards.
struct RawNamed {
  std::string name;
  static const strict::Record<RawNamed>& record() {
    static const strict::Record<RawNamed> r{"RawNamed", {strict::field("name", &RawNamed::name)}};
    return r;
  }
};

TEST_F(ReplyRules, MissingFieldIsUnexpectedResponse) {
  auto body = answer(200, "{\n  \"nome\": \"x\"\n}", {});
  auto named = decode_reply<RawNamed>(*body);
  ASSERT_FALSE(named.has_value());
  EXPECT_EQ(named.error().kind(), ErrorCode::unexpectedResponse);
  EXPECT_EQ(named.error().detail(), "missing field `name` at line 3 column 1");
}

}  // namespace
}  // namespace tarvane::api
