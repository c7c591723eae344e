/*
 * Decides per caller whether a request still fits in the sliding window, and answers 429 itself
 * when it does not. serve_throttle hangs one shared Throttle on the server's gate and hands the
 * same object back, so a test reads the count the gate is raising. ManualClock can stand in for
 * the rule's clock.
 */
#include "support/fake_seafile_throttle.hpp"

#include <fmt/format.h>

#include <cmath>

#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {
namespace {

std::string throttle_key(const httplib::Request& request) {
  const std::string authorization = request.get_header_value("Authorization");
  if (authorization.starts_with("Token ")) return authorization.substr(6);
  return "address " + request.remote_addr;
}

}  // namespace

bool Throttle::refuse(const httplib::Request& request, httplib::Response& response) {
  std::lock_guard guard(mutex_);
  const auto now = rule_.clock();
  // A caller seen for the first time gets an empty history here. The oldest time is at the back,
  // so expiry only pops from that end.
  auto& history = history_[throttle_key(request)];
  while (!history.empty() && history.back() <= now - rule_.window) history.pop_back();
  if (history.size() < rule_.requests) {
    history.push_front(now);
    return false;
  }
  ++refused_;
  // Until the oldest request leaves the window, rounded up to a second.
  const std::chrono::duration<double> remaining = rule_.window - (now - history.back());
  // With a 10 s window and an oldest request 3.2 s old, 6.8 s remain and the wait is 7. Times a
  // full window old were dropped above, so the wait is at least 1.
  const auto wait = static_cast<long long>(std::ceil(remaining.count()));
  response.set_header("Retry-After", std::to_string(wait));
  const std::string detail =
      fmt::format("Request was throttled. Expected available in {} second{}.", wait, wait == 1 ? "" : "s");
  answer(response, 429, {{"detail", detail}});
  return true;
}

std::size_t Throttle::refused() const {
  std::lock_guard guard(mutex_);
  return refused_;
}

std::shared_ptr<Throttle> serve_throttle(FakeSeafile& server, ThrottleRule rule) {
  auto throttle = std::make_shared<Throttle>(std::move(rule));
  server.set_gate([throttle](const httplib::Request& request, httplib::Response& response) {
    return throttle->refuse(request, response);
  });
  return throttle;
}

std::chrono::steady_clock::time_point ManualClock::now() const {
  std::lock_guard guard(mutex_);
  return now_;
}

void ManualClock::advance(std::chrono::steady_clock::duration step) {
  std::lock_guard guard(mutex_);
  now_ += step;
}

}  // namespace tarvane::test
