#pragma once
// An HTTPS-only client over libcurl. One client keeps its connections open
// between requests (a pool of curl handles, each with its live connections)
// and shares resolved names and TLS sessions among them, so copies of an
// ApiClient reuse connections whichever thread sends.

#include <chrono>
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

  // 30 s for the whole request: every JSON request.
  static HttpLimits api();
  // 10 s to connect, 60 s without data, no total: file transfers.
  static HttpLimits transfer();
};

struct HttpRequest {
  std::string method;
  std::string url;
  Headers headers;
  // Sent as it is; none sends no body at all.
  std::optional<std::string> body;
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

class HttpClient {
 public:
  // TLS peers are verified against the system trust store, or against the
  // CA file named by SSL_CERT_FILE when it is set (read here, once).
  // A client that cannot be built is `network`.
  static Result<std::shared_ptr<HttpClient>> create(HttpLimits limits);

  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends and reads the whole reply. Any failure before the whole reply is
  // in (a header value with a control character, connection, TLS, time-out,
  // a broken body) is `network` with the failure's chain of causes.
  Result<HttpReply> send(const HttpRequest& request);

 private:
  struct Shared;
  HttpClient(HttpLimits limits, std::optional<std::string> ca_file, std::unique_ptr<Shared> shared);

  HttpLimits limits_;
  std::optional<std::string> ca_file_;
  // The curl share object and the pool of idle curl handles.
  std::unique_ptr<Shared> shared_;
};

}  // namespace tarvane::api
