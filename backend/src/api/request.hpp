#pragma once
// Authorised requests to the connected server and the shared shape of every
// area's reply check.
//
//   auto reply = api::get(client, "api/v2.1/admin/users/?page=" + std::to_string(page));
//   auto body = api::check_reply(std::move(reply), {.not_permitted = ErrorCode::userManagementNotPermitted,
//                                                   .not_found = AppError::plain(ErrorCode::userNotFound)});
//   if (!body) return fail(body);
//   auto users = api::decode_reply<RawUserList>(*body);
// or both steps in one call with decode_checked.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "api/client.hpp"
#include "api/multipart.hpp"
#include "core/app_error.hpp"
#include "core/encoding.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

struct HttpRequest;

// Every request to the server asks for its English texts ("Accept-Language:
// en"): the reply checks match some of its error_msg texts by fragment, and
// a server set to another language translates them.
void ask_in_english(HttpRequest& request);

// A reply as it came, its status not judged yet; the body read as UTF-8
// with invalid sequences replaced.
struct Reply {
  long status = 0;
  std::string body;
};

// `path` is relative to the base URL (no leading "/"), its segments and
// query values already encoded; it is resolved against the base URL by the
// URL standard's rules, so characters a URL cannot hold as they are get
// percent-encoded (a path that cannot be resolved is `invalidUrl` with the
// path and the parser's reason in brackets). Each sends "Authorization:
// Token <token>", "Accept: application/json" and "Accept-Language: en" on
// the client with the 30 s limit; the
// form helpers send the pairs in order as an
// application/x-www-form-urlencoded body (empty form: empty body). A reply of
// any status is a success; a failure to send or to read is `network`.
Result<Reply> get(const ApiClient& client, std::string_view path);
Result<Reply> post_form(const ApiClient& client, std::string_view path, const Form& form);
Result<Reply> put_form(const ApiClient& client, std::string_view path, const Form& form);
Result<Reply> delete_request(const ApiClient& client, std::string_view path);
Result<Reply> delete_form(const ApiClient& client, std::string_view path, const Form& form);

// POSTs the form to an upload link the server handed out, on the transfer
// client, with "Accept: application/json", "Accept-Language: en" and no Authorization (the link
// carries its own). Status 200 gives the body text; any other status
// (201 too) is `uploadFailed` with server_error_text; no reply is `network`.
// A source that stops the body fails with its own error.
Result<std::string> upload(const ApiClient& client, const std::string& link, MultipartForm& form);

// The summary of a body for an error detail: "empty", "HTML", or its first
// 300 characters, with "…" when there were more.
std::string response_detail(std::string_view body);
// The API's own "error_msg" when the body is an object holding a non-empty
// text there (untrimmed); else response_detail.
std::string error_msg_text(std::string_view body);
// The file server's "error", trimmed, when something is left; else
// response_detail.
std::string server_error_text(std::string_view body);

// `unexpectedResponse` with "HTTP {status}: {response_detail}".
AppError unexpected_status(long status, std::string_view body);

// How an area judges a reply: its 403 code, the 404 error the call names,
// and the area's known server messages.
struct ReplyCheck {
  // None: 403 is an unexpected status like any other.
  std::optional<ErrorCode> not_permitted;
  // None: 404 is an unexpected status like any other.
  std::optional<AppError> not_found = std::nullopt;
  // Asked for every failing status but 401 before 403 and 404 are looked
  // at; an error given here is the result.
  std::function<std::optional<AppError>(long status, std::string_view body)> known_failure = nullptr;
  // A few calls accept only 200.
  bool accepts_created = true;
  // Some calls take every status from 200 to 299 (204 too) as success.
  bool accepts_any_success = false;
};

// Every status from 200 to 299 a success, 401 `invalidCredentials`, every
// other status (403 and 404 too) `unexpectedResponse`.
inline const ReplyCheck any_success_check{.accepts_any_success = true};

// The body of a successful reply (200, 201 where accepted, any 2xx where the
// check takes them all); 401 is
// `invalidCredentials`; then the check's codes; any other status
// `unexpectedResponse`. A failed send is passed on.
Result<std::string> check_reply(Result<Reply> sent, const ReplyCheck& check);

// Whether the body's first character after white space is "<".
bool looks_like_html(std::string_view body);

// A write whose reply body is not needed: done on a successful status, but
// an HTML page in its place (a proxy or sign-in page answering for the
// server) is `responseNotJson`, not a write carried out.
Status check_done(Result<Reply> sent, const ReplyCheck& check);

// A successful body read as T: an HTML page is `responseNotJson`; JSON that
// is invalid or does not fit T is `unexpectedResponse` with the reader's
// message and position.
template <class T>
Result<T> decode_reply(std::string_view body) {
  if (looks_like_html(body)) return fail(ErrorCode::responseNotJson);
  auto record = strict::read<T>(body);
  if (!record) return fail(record.error().as_unexpected_response());
  return std::move(*record);
}

// One call of an area: the reply checked by `check`, then its body read as T.
//   return api::decode_checked<RawGroup>(api::post_form(client, path, form), group_write_check);
template <class T>
Result<T> decode_checked(Result<Reply> sent, const ReplyCheck& check) {
  auto body = check_reply(std::move(sent), check);
  if (!body) return fail(body);
  return decode_reply<T>(*body);
}

}  // namespace tarvane::api
