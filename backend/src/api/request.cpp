/*
 * Sends API requests and turns their replies into bodies or errors. The verb functions share send,
 * which resolves the URL, adds the token and goes through send_within_limit; an HTTP error status
 * is still a Reply at that point. check_reply and check_done then judge the status by the caller's
 * ReplyCheck. upload stands apart, with its own link, client and status test.
 */
#include "api/request.hpp"

#include <fmt/format.h>

#include "api/http_client.hpp"
#include "api/throttle.hpp"
#include "core/json_depth.hpp"
#include "core/url.hpp"

namespace tarvane::api {
namespace {

constexpr std::size_t detail_length = 300;

// The path resolved against the base URL as a link on a page is: the parser
// also percent-encodes what may not stand in a URL as it is (a blank in a
// query travels as "%20"), which the transport would otherwise refuse.
Result<std::string> request_url(const ApiClient& client, std::string_view path) {
  const auto refused = [&](const UrlParseError& error) {
    return fail(ErrorCode::invalidUrl, fmt::format("{} ({})", path, error.message()));
  };
  auto base = parse_url(client.base_url);
  if (!base) return refused(base.error());
  auto url = parse_url(path, *base);
  if (!url) return refused(url.error());
  return url->href();
}

Result<Reply> send(const ApiClient& client, std::string_view method, std::string_view path, const Form* form) {
  auto url = request_url(client, path);
  if (!url) return fail(url);
  HttpRequest request{.method = std::string(method),
                      .url = std::move(*url),
                      .headers = {{"Authorization", "Token " + client.token}, {"Accept", "application/json"}}};
  ask_in_english(request);
  // A null form means no body and no content type; an empty form still sends the header.
  if (form != nullptr) {
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = encode_form(*form);
  }
  auto reply = send_within_limit(client, request);
  if (!reply) return fail(reply);
  // The body is made valid UTF-8 here, so later parsing and cutting can rely on it.
  return Reply{reply->status, utf8_lossy(reply->body)};
}

// The text under `key` when the body is a JSON object holding a text there.
std::optional<std::string> text_member(std::string_view body, std::string_view key) {
  const std::optional<Json> document = parse_json_text(body);
  if (!document || !document->is_object()) return std::nullopt;
  const auto found = document->find(key);
  if (found == document->end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

void ask_in_english(HttpRequest& request) { request.headers.emplace_back("Accept-Language", "en"); }

Result<Reply> get(const ApiClient& client, std::string_view path) { return send(client, "GET", path, nullptr); }

Result<Reply> post_form(const ApiClient& client, std::string_view path, const Form& form) {
  return send(client, "POST", path, &form);
}

Result<Reply> put_form(const ApiClient& client, std::string_view path, const Form& form) {
  return send(client, "PUT", path, &form);
}

Result<Reply> delete_request(const ApiClient& client, std::string_view path) {
  return send(client, "DELETE", path, nullptr);
}

Result<Reply> delete_form(const ApiClient& client, std::string_view path, const Form& form) {
  return send(client, "DELETE", path, &form);
}

// The link is used as given, and neither the token nor send_within_limit is involved.
Result<std::string> upload(const ApiClient& client, const std::string& link, MultipartForm& form) {
  HttpRequest request{.method = "POST",
                      .url = link,
                      .headers = {{"Accept", "application/json"}, {"Content-Type", form.content_type()}},
                      .streamed_body = form.body()};
  ask_in_english(request);
  auto reply = client.transfer_http->send(request);
  // A failure while reading the form's file comes before the transport error it causes.
  if (form.failure()) return fail(*form.failure());
  if (!reply) return fail(reply);
  std::string text = utf8_lossy(reply->body);
  if (reply->status != 200) return fail(ErrorCode::uploadFailed, server_error_text(text));
  return text;
}

// Condenses a body for an error message: a blank one gives "empty", a page "HTML", and a long text
// is cut.
std::string response_detail(std::string_view body) {
  const std::string_view trimmed = trim_white_space(body);
  if (trimmed.empty()) return "empty";
  if (trimmed.front() == '<') return "HTML";
  const std::string_view head = utf8_prefix(trimmed, detail_length);
  // Equal sizes mean nothing was cut, so the ellipsis below marks shortened texts only.
  if (head.size() == trimmed.size()) return std::string(trimmed);
  return std::string(head) + "\xE2\x80\xA6";
}

std::string error_msg_text(std::string_view body) {
  // A missing, non-text or empty "error_msg" falls back to the condensed body.
  if (auto message = text_member(body, "error_msg"); message && !message->empty()) return *message;
  return response_detail(body);
}

std::string server_error_text(std::string_view body) {
  if (auto message = text_member(body, "error")) {
    // A message of nothing but white space counts as missing.
    if (const std::string_view trimmed = trim_white_space(*message); !trimmed.empty()) return std::string(trimmed);
  }
  return response_detail(body);
}

AppError unexpected_status(long status, std::string_view body) {
  return AppError::with_text(ErrorCode::unexpectedResponse, fmt::format("HTTP {}: {}", status, response_detail(body)));
}

// The order of the tests matters: success, then 401, then the caller's known_failure, and only
// then the general 403 and 404 answers. known_failure can thus explain a 403 by its body, and when
// it returns none the later tests still apply.
Result<std::string> check_reply(Result<Reply> sent, const ReplyCheck& check) {
  if (!sent) return fail(sent);
  const long status = sent->status;
  // With accepts_created alone, 201 succeeds but 204 doesn't; accepts_any_success takes both.
  const bool success = check.accepts_any_success ? status >= 200 && status <= 299
                                                 : status == 200 || (status == 201 && check.accepts_created);
  if (success) return std::move(sent->body);
  if (status == 401) return fail(ErrorCode::invalidCredentials);
  if (check.known_failure) {
    if (auto known = check.known_failure(status, sent->body)) return fail(std::move(*known));
  }
  if (status == 403 && check.not_permitted) return fail(*check.not_permitted);
  if (status == 404 && check.not_found) return fail(*check.not_found);
  return fail(unexpected_status(status, sent->body));
}

bool looks_like_html(std::string_view body) {
  const std::string_view trimmed = trim_white_space(body);
  return !trimmed.empty() && trimmed.front() == '<';
}

// For calls whose body is not needed. A page sent with a success status is still a failure, while
// an empty body passes, since looks_like_html is false for it.
Status check_done(Result<Reply> sent, const ReplyCheck& check) {
  auto body = check_reply(std::move(sent), check);
  if (!body) return fail(body);
  if (looks_like_html(*body)) return fail(ErrorCode::responseNotJson);
  return {};
}

}  // namespace tarvane::api
