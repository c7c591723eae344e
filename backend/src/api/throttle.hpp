#pragma once
// Waiting out the server's request limit. The server answers 429 with
// "Retry-After: <seconds>" once an account sent too many requests in its
// window; the pause is shared by every copy of one connection's client, so
// workers running side by side stop together instead of each running into
// the limit again.
//
//   auto reply = api::send_within_limit(client, request);

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "api/http_client.hpp"
#include "core/app_error.hpp"
#include "core/sleeper.hpp"

namespace tarvane::api {

struct ApiClient;

class ThrottleGate {
 public:
  explicit ThrottleGate(Sleeper sleep = sleep_for_real) : sleep_(std::move(sleep)) {}

  // Returns once no pause is under way.
  void wait_for_turn();
  // Pauses every sender of this gate for `length`. A pause asked for while
  // one is under way waits for that one to end instead of adding its own.
  void pause(std::chrono::seconds length);

 private:
  Sleeper sleep_;
  std::mutex mutex_;
  std::condition_variable resumed_;
  bool paused_ = false;
};

// The longest a request waits at a time, and how often it is sent again.
inline constexpr std::chrono::seconds longest_throttle_pause{60};
inline constexpr int throttle_retries = 3;

// Sends on the client's API connection; a 429 with a Retry-After in whole
// seconds waits that long (at most a minute) and sends again, at most three
// times. The reply after that, or a 429 without a usable Retry-After, is
// handed back like any other.
Result<HttpReply> send_within_limit(const ApiClient& client, const HttpRequest& request);

}  // namespace tarvane::api
