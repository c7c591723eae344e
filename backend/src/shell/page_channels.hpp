#pragma once
// The channels of one page load of a web view. Each message gets the next
// index of its channel and is handed on in that same order, so the page can
// deliver every message once and in order; a reply carries the final count of
// the channels its call named, the end mark after which the page lets the
// channel go.

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/channel.hpp"
#include "core/json.hpp"

namespace tarvane::shell {

class PageChannels final : public ChannelSink {
 public:
  // `deliver` takes a script for the page; calls to it keep their order.
  explicit PageChannels(std::function<void(std::string script)> deliver) : deliver_(std::move(deliver)) {}

  bool send(std::uint64_t channel, std::string json_message) override;

  // Answers call `id` of this page load, with the end marks of `channels`.
  // Returns false when the page is gone.
  bool reply(std::uint64_t id, bool success, const Json& value, const std::vector<std::uint64_t>& channels);

  // The page has gone (reloaded or closed): later messages and replies are
  // dropped, since their call numbers and channel numbers mean nothing to the
  // next page.
  void close();

 private:
  std::mutex mutex_;
  bool closed_ = false;
  std::map<std::uint64_t, std::uint64_t> sent_;
  std::function<void(std::string script)> deliver_;
};

// The scripts that hand messages and replies to the bridge in the page.
std::string message_script(std::uint64_t channel, std::uint64_t index, std::string_view json_message);

// The page takes a script of megabytes in far longer than the same text in
// parts: a reply of 4.7 MB waited 70 ms before it began to run, and in parts of
// 256 KiB under 20 ms. So a reply's JSON text goes in parts of at most this
// many bytes (before escapes).
inline constexpr std::size_t reply_part_bytes = 256 * 1024;

// The scripts that answer call `id`, to be handed on in this order: each part
// of the value's JSON text but the last for the bridge to keep, then the reply
// with the last part and the end marks of its channels.
std::vector<std::string> reply_scripts(std::uint64_t id, bool success, const Json& value,
                                       const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ends);

}  // namespace tarvane::shell
