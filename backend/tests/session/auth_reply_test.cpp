/*
 * Feeds made-up sign-in replies to classify_auth_response and checks what comes back: an outcome
 * kind, with its token on success, or an error code. The first test walks a table of status,
 * header, body and whether a code had been sent, and the second pins the detail texts of errors
 * and the exact token.
 */
#include <gtest/gtest.h>

#include "api/auth.hpp"

namespace tarvane::api {
namespace {

using Kind = AuthOutcome::Kind;

struct ReplyCase {
  int status;
  std::optional<std::string> header;
  std::string body;
  // When the header asks for a code, false here leads to OtpRequired and true to OtpInvalid, as
  // the first two rows of the table show.
  bool otp_sent;
  std::variant<Kind, const char*> expected;  // an outcome or an error code
  std::string why;
};

TEST(SignInReply, StatusHeaderAndBodyDecideTheOutcome) {
  // For 400, 401 and 403 the header goes first, trimmed and in any letter case, so a 400 with
  // "wrong password" in its body is still OtpInvalid. Without a matching header, a 400 body is
  // searched for the two-factor wording, but a 403 body is not. For 200 the body alone decides: an
  // empty, null or absent token is tokenNotReturned, while a wrong shape or type is
  // unexpectedResponse.
  const ReplyCase cases[] = {
      {401, " Required ", "", false, Kind::OtpRequired, "header asks for a code"},
      {401, " Required ", "", true, Kind::OtpInvalid, "header asks again after a code"},
      {403, "REQUIRED", "", false, Kind::OtpRequired, "403 with the header"},
      {400, "required", "wrong password", true, Kind::OtpInvalid, "400 with the header"},
      {402, "required", "", false, "unexpectedResponse", "402 is no sign-in answer"},
      {400, std::nullopt, R"({"non_field_errors":["TWO FACTOR auth token is MISSING."]})", false, Kind::OtpRequired,
       "code missing"},
      {400, std::nullopt, R"({"non_field_errors":["Two factor auth token is invalid."]})", true, Kind::OtpInvalid,
       "code wrong"},
      {400, std::nullopt, "two-factor missing", false, Kind::InvalidCredentials, "hyphen does not count"},
      {400, std::nullopt, R"({"non_field_errors":["Unable to login with provided credentials."]})", false,
       Kind::InvalidCredentials, "password wrong"},
      {400, "requiredx", "", false, Kind::InvalidCredentials, "header is not exactly the word"},
      {403, std::nullopt, "two factor missing", false, Kind::InvalidCredentials, "403 body is not read"},
      {401, std::nullopt, "", true, Kind::InvalidCredentials, "401 alone"},
      {200, "required", R"({"token":"abc"})", false, Kind::Token, "200 ignores the header"},
      {200, std::nullopt, R"(["abc"])", false, Kind::Token, "array form"},
      {200, std::nullopt, R"( {"token":"abc","extra":1} )", false, Kind::Token, "other keys"},
      {200, std::nullopt, R"({"token":""})", false, "tokenNotReturned", "empty token"},
      {200, std::nullopt, R"({"token":null})", false, "tokenNotReturned", "null token"},
      {200, std::nullopt, R"({})", false, "tokenNotReturned", "no token key"},
      {200, std::nullopt, R"([null])", false, "tokenNotReturned", "array of null"},
      {200, std::nullopt, R"([])", false, "unexpectedResponse", "empty array"},
      {200, std::nullopt, R"(["a","b"])", false, "unexpectedResponse", "two elements"},
      {200, std::nullopt, R"({"token":"a","token":"b"})", false, "unexpectedResponse", "repeated key"},
      {200, std::nullopt, R"({"token":5})", false, "unexpectedResponse", "token of another type"},
      {200, std::nullopt, "<html>oops</html>", false, "unexpectedResponse", "HTML page"},
      {200, std::nullopt, "", false, "unexpectedResponse", "empty body"},
      {201, std::nullopt, R"({"token":"abc"})", false, "unexpectedResponse", "201 is not accepted"},
      {500, std::nullopt, "<html>boom</html>", false, "unexpectedResponse", "server error"},
  };
  for (const ReplyCase& c : cases) {
    auto outcome = classify_auth_response(AuthReply{c.status, c.header, c.body}, c.otp_sent);
    // The pointer is null when the row holds an error code, which leads to the else branch.
    if (const Kind* kind = std::get_if<Kind>(&c.expected)) {
      // An assertion rather than an expectation, because the lines after it dereference the
      // outcome.
      ASSERT_TRUE(outcome) << c.why << ": " << outcome.error().message();
      EXPECT_EQ(outcome->kind, *kind) << c.why;
      if (*kind == Kind::Token) {
        // The Token rows all carry "abc" in their bodies, so a new one must do the same.
        EXPECT_EQ(outcome->token, "abc") << c.why;
      }
    } else {
      ASSERT_FALSE(outcome) << c.why;
      EXPECT_EQ(outcome.error().code(), std::get<const char*>(c.expected)) << c.why;
    }
  }
}

TEST(SignInReply, DetailsOfUnexpectedReplies) {
  // For these statuses the detail gives the number and a summary of the body: its trimmed text,
  // "HTML" for a page or "empty" for nothing.
  EXPECT_EQ(classify_auth_response(AuthReply{402, "required", "  pay up  "}, false).error().detail(),
            "HTTP 402: pay up");
  EXPECT_EQ(classify_auth_response(AuthReply{500, std::nullopt, "<html>"}, false).error().detail(), "HTTP 500: HTML");
  EXPECT_EQ(classify_auth_response(AuthReply{201, std::nullopt, ""}, false).error().detail(), "HTTP 201: empty");
  // With status 200 the body is parsed as JSON, so the same page yields the parser's message with
  // a position instead of the "HTML" summary.
  const auto html = classify_auth_response(AuthReply{200, std::nullopt, "<html>"}, false).error().detail();
  ASSERT_TRUE(html);
  EXPECT_NE(html->find(" at line 1 column "), std::string::npos) << *html;
  // A malformed reply keeps its bytes, the token among them, out of the detail.
  const auto cut = classify_auth_response(AuthReply{200, std::nullopt, R"({"token": "9f3c1d0e-secret)"}, false);
  EXPECT_EQ(cut.error().code(), "unexpectedResponse");
  // The body has 26 characters: 10 before the value's opening quote, the quote itself and 15 of
  // the token. The parser runs out of input there, hence column 26.
  EXPECT_EQ(cut.error().detail(),
            "syntax error while parsing value - invalid string: missing closing quote at line 1 column 26");
  // The token is taken exactly as sent.
  EXPECT_EQ(classify_auth_response(AuthReply{200, std::nullopt, R"({"token":" padded "})"}, false)->token, " padded ");
}

}  // namespace
}  // namespace tarvane::api
