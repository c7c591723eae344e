#pragma once
// An HTTPS-only client over libcurl. One client keeps its connections open
// between requests (a pool of curl handles, each with its live connections)
// and shares resolved names and TLS sessions among them, so copies of an
// ApiClient reuse connections whichever thread sends.
//
//   auto client = HttpClient::create(HttpLimits::api());
//   auto reply = (*client)->send({.method = "GET", .url = "https://host/x"});

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app_error.hpp"

namespace tarvane::api {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpLimits {
  // The whole request, from connecting to the last byte of the reply.
  std::optional<std::chrono::milliseconds> total;
  std::optional<std::chrono::milliseconds> connect;
  // The longest wait for the next data of the reply.
  std::optional<std::chrono::milliseconds> idle;
  // Off: a redirect reply is handed back as it is, for a caller that must
  // decide where its body may go.
  bool follow_redirects = true;
  // On: a redirect is followed only within the request URL's origin; one
  // that leaves it fails before anything is sent to its target.
  bool redirects_keep_origin = false;

  // 30 s for the whole request: every JSON request.
  static HttpLimits api();
  // 10 s to connect, 60 s without data, no total: file transfers.
  static HttpLimits transfer();
};

// A request body read piece by piece while it is sent, of a length declared
// up front (sent as Content-Length, never chunked).
struct BodySource {
  std::uint64_t length = 0;
  // Fills at most `capacity` bytes and gives how many it wrote; none stops
  // the transfer, which then fails (the source keeps its own reason). The
  // client calls it until its upload buffer is full or it gives 0 (the end),
  // so a source may give little a call.
  std::function<std::optional<std::size_t>(char* buffer, std::size_t capacity)> read;
};

struct HttpRequest {
  std::string method;
  std::string url;
  Headers headers;
  // Sent as it is; none sends no body at all.
  std::optional<std::string> body;
  // In place of `body`: a body streamed from its source. Redirects are not
  // followed for it.
  std::optional<BodySource> streamed_body;
  // When set, the reply body is handed over piece by piece as it arrives,
  // with the reply's status and headers, and not kept in HttpReply::body;
  // returning false stops the transfer, which then fails as `network`.
  std::function<bool(long status, const Headers& headers, std::string_view piece)> on_body;
};

struct HttpReply {
  long status = 0;
  // Of the last response when redirects were followed; names as sent.
  Headers headers;
  // As received; callers read it as text with utf8_lossy.
  std::string body;
};

// How a client checks the TLS peer for its whole life.
enum class CertificateCheck {
  // Chain and host name, against the trust store.
  full,
  // Any certificate, chain and name unchecked: only for peers whose network
  // itself authenticates them.
  accept_any,
};

// Why a request got no whole reply: the failure's own text, then each of its
// causes, and curl's result code.
struct HttpFailure {
  std::vector<std::string> chain;
  // 0 when the request failed before curl ran.
  int curl_code = 0;

  // The TLS layer refused the peer's certificate (unknown issuer,
  // self-signed, wrong name, expired): curl's CURLE_PEER_FAILED_VERIFICATION.
  bool certificate_refused() const { return curl_code == 60; }
};

class HttpClient {
 public:
  // TLS peers are verified against the system trust store, or against the
  // CA file named by SSL_CERT_FILE when it is set (read here, once), unless
  // the client accepts any certificate. A client that cannot be built is
  // `network`.
  static Result<std::shared_ptr<HttpClient>> create(HttpLimits limits, CertificateCheck check = CertificateCheck::full);

  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends and reads the whole reply. Any failure before the whole reply is
  // in (a header value with a control character, connection, TLS, time-out,
  // a broken body) is `network` with the failure's chain of causes.
  Result<HttpReply> send(const HttpRequest& request);
  // As send, with the failure as it came, for callers that tell failures
  // apart by their cause.
  std::expected<HttpReply, HttpFailure> transfer(const HttpRequest& request);

  const HttpLimits& limits() const { return limits_; }
  CertificateCheck certificate_check() const { return check_; }

 private:
  struct Shared;
  HttpClient(HttpLimits limits, CertificateCheck check, std::optional<std::string> ca_file,
             std::unique_ptr<Shared> shared);

  HttpLimits limits_;
  CertificateCheck check_;
  std::optional<std::string> ca_file_;
  // The curl share object and the pool of idle curl handles.
  std::unique_ptr<Shared> shared_;
};

}  // namespace tarvane::api
