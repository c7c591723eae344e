/*
 * Sends a request and, on a 429 with a usable wait, holds back the senders sharing the gate before
 * sending again. The caller that starts a pause sleeps with the mutex released; others wait on the
 * condition variable until paused_ is cleared.
 */
#include "api/throttle.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "api/client.hpp"
#include "api/reply_headers.hpp"

namespace tarvane::api {
namespace {

constexpr long too_many_requests = 429;

// "Retry-After" as the server writes it for the limit: whole seconds.
std::optional<std::chrono::seconds> retry_after(const Headers& headers) {
  const auto value = header_value(headers, "Retry-After");
  if (!value || value->empty()) return std::nullopt;
  std::chrono::seconds::rep seconds = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), seconds);
  // Text left over after the number, as in "5 s", gives none, as does a negative or overflowing
  // value; "0" is accepted.
  if (error != std::errc() || end != value->data() + value->size() || seconds < 0) return std::nullopt;
  return std::chrono::seconds(seconds);
}

}  // namespace

void ThrottleGate::wait_for_turn() {
  std::unique_lock lock(mutex_);
  resumed_.wait(lock, [this] { return !paused_; });
}

void ThrottleGate::pause(std::chrono::seconds length) {
  std::unique_lock lock(mutex_);
  if (paused_) {
    resumed_.wait(lock, [this] { return !paused_; });
    return;
  }
  paused_ = true;
  lock.unlock();
  sleep_(length);
  lock.lock();
  paused_ = false;
  resumed_.notify_all();
}

Result<HttpReply> send_within_limit(const ApiClient& client, const HttpRequest& request) {
  for (int retry = 0;; ++retry) {
    client.throttle->wait_for_turn();
    auto reply = client.http->send(request);
    // With throttle_retries at 3, retry runs from 0 to 3: at most four sends, the fourth reply
    // returned even if it is a 429.
    if (!reply || reply->status != too_many_requests || retry == throttle_retries) return reply;
    const auto pause = retry_after(reply->headers);
    if (!pause) return reply;
    client.throttle->pause(std::min(*pause, longest_throttle_pause));
  }
}

}  // namespace tarvane::api
