#pragma once
// api2/auth-token/: exchanging a user name and password (and a one-time code)
// for a sign-in token.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/url.hpp"

namespace tarvane::api {

struct AuthReply {
  int status = 0;
  // The reply's X-SEAFILE-OTP value when it is visible ASCII or tabs.
  std::optional<std::string> otp_header;
  std::string body;
};

struct AuthOutcome {
  enum class Kind { Token, OtpRequired, OtpInvalid, InvalidCredentials };
  Kind kind;
  std::string token;
};

// POST username and password as a form, with X-SEAFILE-OTP when a code is
// given, on a client of its own: HTTPS only, `total_limit` for the whole
// request, and no redirect to another origin, since the body is the password.
Result<AuthReply> obtain_auth_token(const Url& server, std::string_view username, std::string_view password,
                                    const std::optional<std::string>& otp,
                                    std::chrono::milliseconds total_limit = std::chrono::seconds(30));

// Reads the sign-in reply: 400/401/403 are the code and credential answers,
// 200 carries the token, anything else is unexpectedResponse.
Result<AuthOutcome> classify_auth_response(const AuthReply& reply, bool otp_sent);

}  // namespace tarvane::api
