#include "shell/page_channels.hpp"

#include <fmt/format.h>

#include "core/json.hpp"

namespace tarvane::shell {
namespace {

std::string page_json(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The reply's value as a string the bridge parses (see the bridge script).
std::string page_json_text(const Json& value) { return page_json(Json(page_json(value))); }

}  // namespace

std::string message_script(std::uint64_t channel, std::uint64_t index, std::string_view json_message) {
  return fmt::format("window.__TARVANE_IPC__.message({},{},{});", channel, index, json_message);
}

std::string reply_script(std::uint64_t id, bool success, const Json& value,
                         const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ends) {
  Json marks = Json::object();
  for (const auto& [channel, count] : ends) marks[std::to_string(channel)] = count;
  return fmt::format("window.__TARVANE_IPC__.reply({},{},{},{});", id, success ? "true" : "false",
                     page_json_text(value), marks.dump());
}

bool PageChannels::send(std::uint64_t channel, std::string json_message) {
  // The index and the hand-over happen under one lock: messages sent from
  // different threads keep the order of their indices.
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  const std::uint64_t index = sent_[channel]++;
  deliver_(message_script(channel, index, json_message));
  return true;
}

bool PageChannels::reply(std::uint64_t id, bool success, const Json& value,
                         const std::vector<std::uint64_t>& channels) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ends;
  for (std::uint64_t channel : channels) {
    auto found = sent_.find(channel);
    ends.emplace_back(channel, found == sent_.end() ? 0 : found->second);
  }
  deliver_(reply_script(id, success, value, ends));
  return true;
}

void PageChannels::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}

}  // namespace tarvane::shell
