#include "shell/page_channels.hpp"

#include <fmt/format.h>

#include "core/json.hpp"

namespace tarvane::shell {
namespace {

std::string page_json(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// `text`, JSON text, as a single-quoted script string. JSON text is full of
// double quotes, each of which a double-quoted string would have to escape,
// and the page reads a string with escapes in it character by character. The
// text holds no raw line breaks (JSON writes them escaped) but the two
// separators, which not every script reader takes inside a string.
std::string script_string(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + text.size() / 16 + 2);
  quoted += '\'';
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\\' || c == '\'') {
      quoted += '\\';
      quoted += c;
    } else if (text.compare(at, 3, "\xE2\x80\xA8") == 0 || text.compare(at, 3, "\xE2\x80\xA9") == 0) {
      quoted += text[at + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      at += 2;
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

// Where a part of `text` that may run to `limit` ends: never inside the bytes
// of one character, which the page would read as two broken ones.
std::size_t part_end(std::string_view text, std::size_t limit) {
  if (limit >= text.size()) return text.size();
  std::size_t end = limit;
  while ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

std::string message_script(std::uint64_t channel, std::uint64_t index, std::string_view json_message) {
  return fmt::format("window.__TARVANE_IPC__.message({},{},{});", channel, index, json_message);
}

std::vector<std::string> reply_scripts(std::uint64_t id, bool success, const Json& value,
                                       const std::vector<std::pair<std::uint64_t, std::uint64_t>>& ends) {
  Json marks = Json::object();
  for (const auto& [channel, count] : ends) marks[std::to_string(channel)] = count;
  const std::string json = page_json(value);
  const std::string_view text = json;
  std::vector<std::string> scripts;
  std::size_t at = 0;
  for (std::size_t end = part_end(text, reply_part_bytes); end < text.size();
       at = end, end = part_end(text, at + reply_part_bytes))
    scripts.push_back(fmt::format("window.__TARVANE_IPC__.part({},{});", id, script_string(text.substr(at, end - at))));
  scripts.push_back(fmt::format("window.__TARVANE_IPC__.reply({},{},{},{});", id, success ? "true" : "false",
                                script_string(text.substr(at)), marks.dump()));
  return scripts;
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
  // Under the lock, so the parts of one reply are handed on together and in order.
  for (std::string& script : reply_scripts(id, success, value, ends)) deliver_(std::move(script));
  return true;
}

void PageChannels::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}

}  // namespace tarvane::shell
