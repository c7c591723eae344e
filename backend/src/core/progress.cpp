/*
 * Builds progress messages as JSON objects with "event" and "data" members and sends them through
 * a channel. The counter is atomic, while the mutex guards only the time of the last send. Sends
 * happen outside the lock, so advances from several threads may arrive out of order.
 */
#include "core/progress.hpp"

#include "core/json.hpp"

namespace tarvane {
namespace {
std::string event_json(std::string_view event, Json data) {
  Json message = Json::object();
  message["event"] = event;
  message["data"] = std::move(data);
  std::string text;
  text.reserve(128);
  text = message.dump();
  return text;
}
}  // namespace

std::string phase_event_json(std::string_view key, std::optional<std::uint32_t> total) {
  Json data = Json::object();
  data["key"] = key;
  data["total"] = total ? Json(*total) : Json(nullptr);
  return event_json("phase", std::move(data));
}

std::string advance_event_json(std::uint32_t done) {
  Json data = Json::object();
  data["done"] = done;
  return event_json("advance", std::move(data));
}

ProgressReporter::ProgressReporter(Channel channel, Clock clock)
    : channel_(std::move(channel)), clock_(std::move(clock)), last_send_(clock_()) {}

void ProgressReporter::phase(std::string_view key, std::optional<std::uint32_t> total) {
  done_.store(0);
  const auto now = clock_();
  {
    // The phase message counts as a send, so an advance within 80 ms of it stays silent.
    std::lock_guard lock(mutex_);
    last_send_ = now;
  }
  // A send that fails is ignored: the command goes on either way.
  channel_.send(phase_event_json(key, total));
}

void ProgressReporter::advance() {
  // Counted before the throttle, so an item whose message is held back still shows in the next one
  // sent.
  const std::uint32_t done = done_.fetch_add(1) + 1;
  {
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    // A time at or before last_send_, as another thread may have set it, counts as nothing
    // elapsed.
    const auto elapsed = now > last_send_ ? now - last_send_ : std::chrono::steady_clock::duration::zero();
    if (elapsed < interval) return;
    last_send_ = clock_();
  }
  channel_.send(advance_event_json(done));
}

void ProgressReporter::flush() {
  const std::uint32_t done = done_.load();
  const auto now = clock_();
  {
    std::lock_guard lock(mutex_);
    last_send_ = now;
  }
  channel_.send(advance_event_json(done));
}

}  // namespace tarvane
