#include "api/auth.hpp"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "core/encoding.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {
namespace {

// Unicode lower case, so a server's capitalised wording still matches.
std::string unicode_lower(std::string_view text) {
  std::string lowered;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(lowered);
  return lowered;
}

bool header_says_required(const std::optional<std::string>& header) {
  if (!header) return false;
  const std::string_view value = trim_white_space(*header);
  constexpr std::string_view required = "required";
  if (value.size() != required.size()) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != required[i]) return false;
  }
  return true;
}

AuthOutcome outcome(AuthOutcome::Kind kind) { return AuthOutcome{kind, {}}; }

// The sign-in reply: {"token": …} or the one-element array that stands for it.
struct TokenBody {
  std::optional<std::string> token;

  static const strict::Record<TokenBody>& record() {
    static const strict::Record<TokenBody> r{"TokenBody", {strict::optional_field("token", &TokenBody::token)}};
    return r;
  }
};

Result<std::optional<std::string>> decode_token_body(std::string_view body) {
  auto tree = strict::parse(body);
  if (!tree) return fail(tree.error().as_unexpected_response());
  const strict::Document document(body);
  // The array form stands for the one field: an empty array says nothing.
  if (tree->kind == strict::Value::Kind::array && tree->items.empty()) {
    return fail(document.error_at(*tree, "invalid length 0, expected struct TokenBody with 1 elements")
                    .as_unexpected_response());
  }
  auto token = TokenBody::record().read(*tree, document);
  if (!token) return fail(token.error().as_unexpected_response());
  return std::move(token->token);
}

}  // namespace

Result<AuthOutcome> classify_auth_response(const AuthReply& reply, bool otp_sent) {
  using Kind = AuthOutcome::Kind;
  if (reply.status == 400 || reply.status == 401 || reply.status == 403) {
    if (header_says_required(reply.otp_header)) return outcome(otp_sent ? Kind::OtpInvalid : Kind::OtpRequired);
    if (reply.status != 400) return outcome(Kind::InvalidCredentials);
    const std::string body = unicode_lower(reply.body);
    if (body.find("two factor") == std::string::npos) return outcome(Kind::InvalidCredentials);
    return outcome(body.find("missing") != std::string::npos ? Kind::OtpRequired : Kind::OtpInvalid);
  }
  if (reply.status != 200) {
    return fail(ErrorCode::unexpectedResponse, fmt::format("HTTP {}: {}", reply.status, response_detail(reply.body)));
  }
  auto token = decode_token_body(reply.body);
  if (!token) return fail(std::move(token.error()));
  if (!*token || (*token)->empty()) return fail(ErrorCode::tokenNotReturned);
  return AuthOutcome{Kind::Token, std::move(**token)};
}

}  // namespace tarvane::api
