#pragma once
// The connected server's address, sign-in token and HTTP clients.

#include <memory>
#include <string>

#include "api/throttle.hpp"

namespace tarvane::api {

struct ApiClient {
  // Absolute https URL whose path ends with "/".
  std::string base_url;
  std::string token;
  // 30 s total limit: every JSON request.
  std::shared_ptr<HttpClient> http;
  // 10 s to connect, 60 s without data: file transfers.
  std::shared_ptr<HttpClient> transfer_http;
  // The pause the server's request limit asked for, shared by every copy.
  std::shared_ptr<ThrottleGate> throttle = std::make_shared<ThrottleGate>();

  // Copies the address and the token; shares the clients, their connection
  // caches and the throttle pause.
  ApiClient clone() const { return *this; }
};

}  // namespace tarvane::api
