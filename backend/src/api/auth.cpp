/*
 * Signs in with a form POST and reads the answer in two separate steps. obtain_auth_token does the
 * network part, following redirects itself, and hands back any HTTP status as a success; only a
 * request that got no usable reply is an error. classify_auth_response then works on that
 * AuthReply without any I/O. The reply does not record whether a code was sent, so the caller
 * passes otp_sent to the second step.
 */
#include "api/auth.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "api/http_client.hpp"
#include "api/reply_headers.hpp"
#include "api/request.hpp"
#include "core/encoding.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {
namespace {

// Blanks around the value and ASCII case don't matter, but nothing may follow the word: " Required
// " matches, "required; app" does not. The size check also keeps required[i] in range.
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
  // A body without a token still decodes successfully, as nullopt; classify_auth_response turns
  // that into tokenNotReturned.
  return std::move(token->token);
}

constexpr std::string_view auth_token_path = "api2/auth-token/";
constexpr int redirect_limit = 10;

// A header value is kept only when it is visible ASCII, blanks or tabs.
std::optional<std::string> visible_header_value(const Headers& headers, std::string_view name) {
  auto value = header_value(headers, name);
  // Both bounds are needed for bytes from 0x80 up: where char is signed they are negative and fail
  // the lower one, where it is unsigned they fail the upper.
  if (value && std::ranges::all_of(*value, [](char c) { return c == '\t' || (c >= 0x20 && c < 0x7F); })) return value;
  return std::nullopt;
}

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

Result<AuthReply> obtain_auth_token(const Url& server, std::string_view username, std::string_view password,
                                    const std::optional<std::string>& otp, std::chrono::milliseconds total_limit) {
  auto target = parse_url(auth_token_path, server);
  if (!target) return fail(ErrorCode::invalidUrl, fmt::format("{} ({})", auth_token_path, target.error().message()));
  // Redirects are followed here rather than by the client: the body holds
  // the password, so it may only travel on to the same origin.
  HttpLimits limits{.total = total_limit};
  limits.follow_redirects = false;
  auto client = HttpClient::create(limits);
  if (!client) return fail(client);
  HttpRequest request{.method = "POST",
                      .url = target->href(),
                      .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                      .body = encode_form({{"username", std::string(username)}, {"password", std::string(password)}})};
  if (otp) request.headers.emplace_back("X-SEAFILE-OTP", *otp);
  ask_in_english(request);
  // Taken before target is moved from, and never updated, so each hop is compared with the first
  // URL's origin and not with the previous hop's.
  const std::string origin = target->origin();
  Url current = std::move(*target);
  for (int hop = 0;; ++hop) {
    auto reply = (*client)->send(request);
    if (!reply) return fail(reply);
    // A redirect status without a Location ends the loop as an ordinary reply, which
    // classify_auth_response reports as unexpectedResponse.
    const auto location = is_redirect(reply->status) ? header_value(reply->headers, "Location") : std::nullopt;
    if (!location) {
      return AuthReply{static_cast<int>(reply->status), visible_header_value(reply->headers, "X-SEAFILE-OTP"),
                       utf8_lossy(reply->body)};
    }
    // hop counts the redirects already followed: hops 0 to 9 may each follow one, and a further
    // redirect seen at hop 10 fails, so at most eleven requests go out.
    if (hop == redirect_limit) return fail(AppError::network({"too many redirects"}));
    // Location may be relative, so it is resolved against the URL just requested; current
    // therefore has to advance with every hop.
    auto next = parse_url(*location, current);
    if (!next || next->origin() != origin) {
      return fail(AppError::network({"sign-in redirect to another origin refused"}));
    }
    // As browsers do: 301, 302 and 303 go on as a GET without the form.
    if (reply->status != 307 && reply->status != 308) {
      request.method = "GET";
      request.body.reset();
      std::erase_if(request.headers, [](const auto& header) { return same_header_name(header.first, "Content-Type"); });
    }
    request.url = next->href();
    current = std::move(*next);
  }
}

Result<AuthOutcome> classify_auth_response(const AuthReply& reply, bool otp_sent) {
  using Kind = AuthOutcome::Kind;
  if (reply.status == 400 || reply.status == 401 || reply.status == 403) {
    // The header outranks the body and applies to all three statuses. Being asked for a code after
    // sending one means that code was refused.
    if (header_says_required(reply.otp_header)) return outcome(otp_sent ? Kind::OtpInvalid : Kind::OtpRequired);
    if (reply.status != 400) return outcome(Kind::InvalidCredentials);
    // Only a 400 gets this far, and its text decides, whatever otp_sent says: "Two factor token is
    // missing" gives OtpRequired, "Two factor token is wrong" gives OtpInvalid, and text without
    // "two factor" means bad credentials.
    const std::string body = unicode_lower(reply.body);
    if (body.find("two factor") == std::string::npos) return outcome(Kind::InvalidCredentials);
    return outcome(body.find("missing") != std::string::npos ? Kind::OtpRequired : Kind::OtpInvalid);
  }
  if (reply.status != 200) {
    return fail(ErrorCode::unexpectedResponse, fmt::format("HTTP {}: {}", reply.status, response_detail(reply.body)));
  }
  auto token = decode_token_body(reply.body);
  if (!token) return fail(token);
  if (!*token || (*token)->empty()) return fail(ErrorCode::tokenNotReturned);
  return AuthOutcome{Kind::Token, std::move(**token)};
}

}  // namespace tarvane::api
