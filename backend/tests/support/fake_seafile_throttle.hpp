#pragma once
// The server's request limit: a sliding window of the last N requests of
// each token (requests without one share the caller's address). A request
// over the limit is answered 429 with "Retry-After" in whole seconds, until
// the oldest request of the window has left it; refused requests do not
// count.
//
//   auto limit = test::serve_throttle(server, {.requests = 2, .window = 10s});
//   ... limit->refused() ...

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "support/fake_seafile.hpp"

namespace tarvane::test {

struct ThrottleRule {
  std::size_t requests = 0;
  std::chrono::seconds window{0};
  // The time the window is measured in; tests move it by hand.
  std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
};

class Throttle {
 public:
  explicit Throttle(ThrottleRule rule) : rule_(std::move(rule)) {}

  // True when the request was over the limit and has been answered.
  bool refuse(const httplib::Request& request, httplib::Response& response);
  // How many requests were answered 429.
  std::size_t refused() const;

 private:
  ThrottleRule rule_;
  mutable std::mutex mutex_;
  // Per token, the times of the requests in the window, newest first.
  std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> history_;
  std::size_t refused_ = 0;
};

// Puts the limit in front of every route of `server`.
std::shared_ptr<Throttle> serve_throttle(FakeSeafile& server, ThrottleRule rule);

// A clock for the window that stands still until a test moves it.
class ManualClock {
 public:
  std::chrono::steady_clock::time_point now() const;
  void advance(std::chrono::steady_clock::duration step);

 private:
  mutable std::mutex mutex_;
  std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
};

}  // namespace tarvane::test
