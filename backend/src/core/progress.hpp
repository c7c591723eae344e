#pragma once
// Progress of a long command on its onProgress channel: a phase starts a
// stage, advances count finished items at most once per 80 ms, and flush
// always sends the current count.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/channel.hpp"

namespace tarvane {

std::string phase_event_json(std::string_view key, std::optional<std::uint32_t> total);
std::string advance_event_json(std::uint32_t done);

class ProgressReporter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds interval{80};

  explicit ProgressReporter(
      Channel channel, Clock clock = [] { return std::chrono::steady_clock::now(); });

  void phase(std::string_view key, std::optional<std::uint32_t> total);
  void advance();
  void flush();

 private:
  Channel channel_;
  Clock clock_;
  std::mutex mutex_;
  std::chrono::steady_clock::time_point last_send_;
  std::atomic<std::uint32_t> done_{0};
};

}  // namespace tarvane
