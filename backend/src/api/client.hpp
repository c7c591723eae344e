#pragma once
// The connected server's address, sign-in token and HTTP clients.

#include <memory>
#include <string>

namespace tarvane::api {

class HttpClient;

struct ApiClient {
  // Absolute https URL whose path ends with "/".
  std::string base_url;
  std::string token;
  // 30 s total limit: every JSON request.
  std::shared_ptr<HttpClient> http;
  // 10 s to connect, 60 s without data: file transfers.
  std::shared_ptr<HttpClient> transfer_http;

  // Copies the address and the token; shares the clients and their
  // connection caches.
  ApiClient clone() const { return *this; }
};

}  // namespace tarvane::api
