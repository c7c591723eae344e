/*
 * Carries File Station calls from parameters to a result: values are encoded into a query, the
 * session id is appended, the request is sent, and the reply's envelope is read into success or a
 * mapped error. Clients are built per base URL, which decides their certificate check, and are
 * held by the session. Transport failures leave by a separate route, where the chain of messages
 * is joined and stripped of queries and session ids before it becomes an error detail.
 */
#include "api/nas_client.hpp"

#include <fmt/format.h>

#include <cctype>

#include "core/encoding.hpp"

namespace tarvane::api {
namespace {

// DSM's codes for a failed create (1100), rename (1200), delete (900) and
// copy or move (1000 to 1002): the cause stands in the error's `errors` list.
bool is_aggregate_code(std::uint32_t code) {
  return code == 900 || (code >= 1000 && code <= 1002) || code == 1100 || code == 1200;
}

// serde-style JSON string literal: quotes and backslashes escaped, control
// characters as their short escape or \u00xx, everything else as it is.
void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Tells where a URL embedded in a message stops: at a quote, a closing bracket or white space. The
// index must lie inside the text.
bool ends_url(std::string_view text, std::size_t at) {
  const char c = text[at];
  return c == '"' || c == '\'' || c == ')' || white_space_at(text, at) > 0;
}

// The characters encode_path_segment leaves and writes: a session id sent
// as `_sid` is made of these alone.
bool is_encoded_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '%';
}

bool is_sid_key_at(std::string_view text, std::size_t at) {
  constexpr std::string_view key = "_sid=";
  // The index must not exceed the text's size, or this unsigned subtraction would wrap.
  if (text.size() - at < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != key[i]) return false;
  }
  return true;
}

// Every "_sid=" value (in any letter case) replaced by "…", wherever it
// stands: inside a URL the query rule missed, in quotes, after a bracket.
std::string redact_sid_values(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    if (!is_sid_key_at(text, at)) {
      out += text[at++];
      continue;
    }
    // The key is copied from the text, so its letter case is kept: "_SID=ab%2Fc)" becomes
    // "_SID=…)".
    out.append(text.substr(at, 5));
    at += 5;
    std::size_t end = at;
    while (end < text.size() && is_encoded_char(text[end])) ++end;
    // An empty value gets no mark, since nothing was hidden.
    if (end > at) out += "\xE2\x80\xA6";
    at = end;
  }
  return out;
}

// A joined text of every entry of the chain; empty entries say nothing.
std::string full_chain_text(const std::vector<std::string>& chain) {
  // The chain "a", "", "b" gives "a: b".
  std::string text;
  for (const std::string& part : chain) {
    if (part.empty()) continue;
    if (!text.empty()) text += ": ";
    text += part;
  }
  return text;
}

// The password and the session id go to the NAS alone: no redirect may
// take a request elsewhere, whatever the certificate rule.
HttpLimits on_nas_only(HttpLimits limits) {
  limits.redirects_keep_origin = true;
  return limits;
}

std::optional<std::uint32_t> decimal_octet(std::string_view text) {
  // Three digits at most keep the value at 999 or below, so the sum cannot overflow before the
  // range test.
  if (text.empty() || text.size() > 3) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > 255) return std::nullopt;
  return value;
}

}  // namespace

// Splits at each dot and gives up at the first part that is no octet, so host names, IPv6 text and
// a trailing dot all fail.
bool is_tailscale_host(std::string_view host) {
  std::vector<std::uint32_t> octets;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = host.find('.', start);
    auto octet =
        decimal_octet(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (!octet) return false;
    octets.push_back(*octet);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return octets.size() == 4 && octets[0] == 100 && octets[1] >= 64 && octets[1] <= 127;
}

CertificateCheck nas_certificate_check(const Url& base_url) {
  // The test looks at the text of the host alone, so a name that resolves into that range still
  // gets the full check.
  return is_tailscale_host(base_url.host_text()) ? CertificateCheck::accept_any : CertificateCheck::full;
}

Result<std::shared_ptr<HttpClient>> build_nas_api_client(const Url& base_url) {
  return HttpClient::create(on_nas_only(HttpLimits::api()), nas_certificate_check(base_url));
}

// Either both clients are built or no session is.
Result<NasSession> build_nas_clients(Url base_url, std::string sid, std::string cgi_path, std::string root) {
  auto http = build_nas_api_client(base_url);
  if (!http) return fail(http);
  auto transfer_http = HttpClient::create(on_nas_only(HttpLimits::transfer()), nas_certificate_check(base_url));
  if (!transfer_http) return fail(transfer_http);
  // The base URL is moved only now, because both clients above read it for their certificate
  // check.
  return NasSession{std::move(base_url), std::move(sid),   std::move(cgi_path),
                    std::move(root),     std::move(*http), std::move(*transfer_http)};
}

std::string build_filestation_query(std::string_view api, std::uint32_t version, std::string_view method,
                                    const NasParams& params) {
  std::string query = fmt::format("api={}&version={}&method={}", api, version, method);
  // Keys and values are written as they are, so callers must have encoded them; a raw "&" would
  // start another parameter.
  for (const auto& [key, value] : params) query += "&" + key + "=" + value;
  return query;
}

std::string filestation_string_param(std::string_view text) {
  std::string literal;
  // The JSON quoting comes first and is then percent-encoded along with the text: a"b becomes
  // "a\"b" and then %22a%5C%22b%22.
  append_json_string(literal, text);
  return encode_path_segment(literal);
}

std::string filestation_array_param(const std::vector<std::string>& texts) {
  // An empty list gives "[]", encoded.
  std::string array = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) array += ',';
    append_json_string(array, texts[i]);
  }
  array += ']';
  return encode_path_segment(array);
}

Result<Url> resolve_nas_url(const Url& base, std::string_view relative) {
  auto url = parse_url(relative, base);
  if (!url) return fail(ErrorCode::invalidUrl, fmt::format("{} ({})", relative, url.error().message()));
  return std::move(*url);
}

Result<std::string> filestation_url(const NasSession& session, std::string_view cgi_path, std::string_view query) {
  auto url = resolve_nas_url(session.base_url, cgi_path);
  if (!url) return fail(url);
  // This replaces any query the CGI path brought along. Encoding the session id keeps its
  // characters from splitting the query, and it lets redact_sid_values cover the whole value,
  // since that stops at the first character the encoding would not produce.
  url->query = std::string(query) + "&_sid=" + encode_path_segment(session.sid);
  url->fragment.reset();
  return url->href();
}

Result<HttpReply> nas_request(const NasSession& session, std::string_view api, std::uint32_t version,
                              std::string_view method, const NasParams& params) {
  auto url = filestation_url(session, session.cgi_path, build_filestation_query(api, version, method, params));
  if (!url) return fail(url);
  auto reply = session.http->transfer(HttpRequest{.method = "GET", .url = std::move(*url)});
  // Only a failed transfer is an error here; a DSM failure comes back as a reply, for nas_call or
  // the envelope readers to judge.
  if (!reply) return fail(map_nas_transport_error(reply.error()));
  return std::move(*reply);
}

std::uint32_t ApiErrorBody::cause() const {
  // Code 1200 with inner code 414 yields 414, which maps to nasTargetExists; without an inner code
  // 1200 itself is mapped and ends as nasOperationFailed. Under any other outer code the inner one
  // is ignored.
  return is_aggregate_code(code) && first_inner_code ? *first_inner_code : code;
}

// An unexpected shape yields no code rather than an error, so an odd `errors` member does not make
// the whole envelope unreadable and hide the outer code.
std::expected<std::optional<std::uint32_t>, std::string> read_first_error_code(const strict::Value& value) {
  using Kind = strict::Value::Kind;
  if (value.kind != Kind::array || value.items.empty() || value.items.front().kind != Kind::object) {
    return std::nullopt;
  }
  for (const strict::Member& member : value.items.front().members) {
    // The bound keeps the cast from cutting a larger number down to some other valid code. A
    // `code` member that does not qualify is passed over and the search goes on.
    if (member.key == "code" && member.value.kind == Kind::unsigned_integer &&
        member.value.unsigned_integer <= UINT32_MAX) {
      return static_cast<std::uint32_t>(member.value.unsigned_integer);
    }
  }
  return std::nullopt;
}

const strict::Record<ApiErrorBody>& ApiErrorBody::record() {
  static const strict::Record<ApiErrorBody> r{
      "ApiErrorBody",
      {strict::field("code", &ApiErrorBody::code),
       strict::optional_field("errors", &ApiErrorBody::first_inner_code, read_first_error_code)}};
  return r;
}

AppError missing_nas_data(std::string_view text) {
  return AppError::with_text(ErrorCode::unknownServerData, response_detail(text));
}

AppError nas_failure(const std::optional<ApiErrorBody>& error, std::string_view text, NasCodeMap map) {
  if (!error) return missing_nas_data(text);
  // The map sees the cause, so an operation's own map must list inner codes, not the aggregate
  // ones they replace.
  return map(error->cause());
}

std::string nas_reply_text(const HttpReply& reply) { return utf8_lossy(reply.body); }

Status nas_call(const HttpReply& reply, NasCodeMap map) {
  // Whatever data DSM sends is not read, so any shape of it passes.
  const std::string text = nas_reply_text(reply);
  // Checked before parsing, so that a web page is reported as such and not as malformed JSON.
  if (looks_like_html(text)) return fail(ErrorCode::responseNotJson);
  struct Head {
    bool success = false;
    std::optional<ApiErrorBody> error;
    static const strict::Record<Head>& record() {
      static const strict::Record<Head> r{
          "Envelope", {strict::field("success", &Head::success), strict::optional_field("error", &Head::error)}};
      return r;
    }
  };
  auto head = strict::read<Head>(text);
  if (!head) return fail(head.error().as_unexpected_response());
  if (!head->success) return fail(nas_failure(head->error, text, map));
  return {};
}

// Where several DSM codes share one error or have none of their own, the number is kept as the
// detail in the unavailable and default cases, so it can still be told which one came.
AppError map_filestation_error_code(std::uint32_t code) {
  switch (code) {
    case 102:
    case 103:
    case 104: return AppError::with_text(ErrorCode::nasApiUnavailable, std::to_string(code));
    case 105:
    case 403:
    case 404:
    case 405:
    case 407: return AppError::plain(ErrorCode::nasPermissionDenied);
    case 106:
    case 107:
    case 119: return AppError::plain(ErrorCode::nasSessionExpired);
    case 408: return AppError::with_text(ErrorCode::pathNotFound, "408");
    case 411: return AppError::plain(ErrorCode::nasReadOnly);
    case 414: return AppError::plain(ErrorCode::nasTargetExists);
    case 415:
    case 416: return AppError::plain(ErrorCode::nasNoSpace);
    default: return AppError::with_text(ErrorCode::nasOperationFailed, std::to_string(code));
  }
}

AppError map_nas_transport_error(const HttpFailure& failure) {
  const ErrorCode code = failure.certificate_refused() ? ErrorCode::nasCertificateUntrusted : ErrorCode::nasUnreachable;
  // The chain is joined first, so a single redaction covers every message in it.
  return AppError::with_text(code, redact_url_queries(full_chain_text(failure.chain)));
}

// Works in two passes: the first cuts the query from each stretch that starts with "http", the
// second hides session ids left anywhere else, such as in a relative "entry.cgi?_sid=abc". A URL
// ending in "entry.cgi?api=x&_sid=y" comes out ending in "entry.cgi?…".
std::string redact_url_queries(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find("http", at);
    if (start == std::string_view::npos) break;
    out.append(text.substr(at, start - at));
    // None of the letters of "http" ends a URL, so each round moves at least four characters on
    // and the loop must finish.
    std::size_t end = start;
    while (end < text.size() && !ends_url(text, end)) ++end;
    const std::string_view url = text.substr(start, end - start);
    if (const std::size_t question = url.find('?'); question != std::string_view::npos) {
      out.append(url.substr(0, question + 1));
      out += "\xE2\x80\xA6";
    } else {
      out.append(url);
    }
    at = end;
  }
  // Adds what follows the last URL, or the whole text when there was none.
  out.append(text.substr(at));
  return redact_sid_values(out);
}

}  // namespace tarvane::api
