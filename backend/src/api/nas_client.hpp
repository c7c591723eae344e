#pragma once
// The DSM web API client core: the live NAS session and its two HTTP
// clients, the one request form of every File Station call, the reply
// envelope and the maps from DSM codes and transport failures to errors.
//
//   auto reply = nas_request(session, "SYNO.FileStation.Rename", 2, "rename",
//                            {{"path", filestation_array_param({full})}, {"name", filestation_array_param({name})}});
//   if (!reply) return fail(reply);
//   if (auto done = nas_call(*reply); !done) return fail(done);
//
// No HTTP status is judged: DSM reports success and failure in the body.
// Every transport text passes redact_url_queries, so the session id (sent as
// `_sid` in the query) never reaches an error detail.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/http_client.hpp"
#include "api/request.hpp"
#include "core/app_error.hpp"
#include "core/strict_json.hpp"
#include "core/url.hpp"

namespace tarvane::api {

// The live connection to the NAS. Never changed once built: a new sign-in
// builds a new one. Copies share the two clients and their connection pools.
struct NasSession {
  // https://host:port/webapi/
  Url base_url;
  std::string sid;
  // The File Station CGI path relative to base_url ("entry.cgi" by default).
  std::string cgi_path;
  // The browsing root: the stored remote path as it stood at sign-in.
  std::string root;
  // 30 s total limit: every call but transfers.
  std::shared_ptr<HttpClient> http;
  // 10 s to connect, 60 s without data: uploads and downloads.
  std::shared_ptr<HttpClient> transfer_http;

  NasSession clone() const { return *this; }
};

using NasParams = std::vector<std::pair<std::string, std::string>>;

// A host in 100.64.0.0/10 written as dotted-decimal IPv4: the address range
// of a Tailscale network, whose own keys authenticate the peer.
bool is_tailscale_host(std::string_view host);
// The certificate check of a NAS client for this base URL.
CertificateCheck nas_certificate_check(const Url& base_url);

// 30 s total limit, HTTPS only, the Tailscale rule; `network` when it cannot be built.
Result<std::shared_ptr<HttpClient>> build_nas_api_client(const Url& base_url);
Result<NasSession> build_nas_clients(Url base_url, std::string sid, std::string cgi_path, std::string root);

// "api=…&version=…&method=…" then "&key=value" for each parameter, in order.
std::string build_filestation_query(std::string_view api, std::uint32_t version, std::string_view method,
                                    const NasParams& params);
// A text as a JSON string literal, percent-encoded.
std::string filestation_string_param(std::string_view text);
// Texts as a compact JSON array of strings, percent-encoded.
std::string filestation_array_param(const std::vector<std::string>& texts);
// `relative` resolved against a base URL: `invalidUrl` with "{relative} ({message})".
Result<Url> resolve_nas_url(const Url& base, std::string_view relative);
// The CGI path resolved against the base URL, its query set to `query`,
// then "&_sid=" and the session id, always last.
Result<std::string> filestation_url(const NasSession& session, std::string_view cgi_path, std::string_view query);

// A GET of the File Station CGI path on the API client; a reply of any status.
Result<HttpReply> nas_request(const NasSession& session, std::string_view api, std::uint32_t version,
                              std::string_view method, const NasParams& params);

// DSM's error object. `first_inner_code` is the code of the first entry of
// its `errors` list, where DSM puts the cause of an aggregate failure.
struct ApiErrorBody {
  std::uint32_t code = 0;
  std::optional<std::uint32_t> first_inner_code;

  // The cause: the inner code under an aggregate outer code, else the code.
  std::uint32_t cause() const;
  static const strict::Record<ApiErrorBody>& record();
};

// The first entry's code of a DSM `errors` member, when it is a list whose
// first entry is an object with an unsigned `code`; anything else is none.
std::expected<std::optional<std::uint32_t>, std::string> read_first_error_code(const strict::Value& value);

template <class T>
struct Envelope {
  bool success = false;
  std::optional<T> data;
  std::optional<ApiErrorBody> error;

  static const strict::Record<Envelope>& record() {
    static const strict::Record<Envelope> r{
        "Envelope",
        {strict::field("success", &Envelope::success), strict::optional_field("data", &Envelope::data),
         strict::optional_field("error", &Envelope::error)}};
    return r;
  }
};

AppError map_filestation_error_code(std::uint32_t code);
// How an operation turns a DSM code into its error: map_filestation_error_code,
// or a map of the operation's own codes that falls back to it.
using NasCodeMap = AppError (*)(std::uint32_t code);

// The failure of an envelope whose `success` is false.
AppError nas_failure(const std::optional<ApiErrorBody>& error, std::string_view text,
                     NasCodeMap map = map_filestation_error_code);
// `unknownServerData` with the reply's summary.
AppError missing_nas_data(std::string_view text);

// `responseNotJson` for a page, `unexpectedResponse` for text that is no envelope.
template <class T>
Result<Envelope<T>> read_nas_envelope(std::string_view text) {
  if (looks_like_html(text)) return fail(ErrorCode::responseNotJson);
  auto envelope = strict::read<Envelope<T>>(text);
  if (!envelope) return fail(envelope.error().as_unexpected_response());
  return std::move(*envelope);
}

// The envelope rules: success with its data (none when absent), or the error.
template <class T>
Result<std::optional<T>> parse_nas_envelope(std::string_view text) {
  auto envelope = read_nas_envelope<T>(text);
  if (!envelope) return fail(envelope);
  if (!envelope->success) return fail(nas_failure(envelope->error, text));
  return std::move(envelope->data);
}

// As parse_nas_envelope for an operation that needs the data: none is
// `unknownServerData` with the reply's summary.
template <class T>
Result<T> parse_nas_data(std::string_view text) {
  auto data = parse_nas_envelope<T>(text);
  if (!data) return fail(data);
  if (!*data) return fail(missing_nas_data(text));
  return std::move(**data);
}

// The reply body read as UTF-8 with invalid sequences replaced.
std::string nas_reply_text(const HttpReply& reply);
// A reply whose data no one reads: success, or its error.
Status nas_call(const HttpReply& reply, NasCodeMap map = map_filestation_error_code);

// `nasCertificateUntrusted` when the TLS layer refused the certificate, else
// `nasUnreachable`; the detail is the whole redacted chain.
AppError map_nas_transport_error(const HttpFailure& failure);
// Every URL's query replaced by "?…", and every "_sid=" value, wherever it
// stands and in any letter case, by "…".
std::string redact_url_queries(std::string_view text);

}  // namespace tarvane::api
