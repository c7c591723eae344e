#include "shell/call_router.hpp"

#include <charconv>

#include "config/app_config.hpp"
#include "core/json_depth.hpp"

namespace tarvane::shell {
namespace {

constexpr std::string_view plugin_prefix = "plugin:";
constexpr std::string_view channel_prefix = "__CHANNEL__:";

// A call nested deeper than the readers take is read without the arrays and
// objects below the first level past their limit. That level stays, so the
// dispatcher refuses the argument holding it as it refuses any value nested
// too deep, and no deep value is ever built. The call and its arguments
// object take the first two levels.
Json parse_cut_below_depth_limit(std::string_view message) {
  constexpr int kept_depth = static_cast<int>(json_depth_limit) + 2;
  return Json::parse(
      message,
      [](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        return !opens || depth <= kept_depth;
      },
      false);
}

Json read_json(std::string_view message) {
  return nests_within_depth_limit(message) ? Json::parse(message, nullptr, false)
                                           : parse_cut_below_depth_limit(message);
}

// The channels named by the arguments of a call read as `call`, an object.
std::vector<std::uint64_t> channels_of_call(const Json& call) {
  auto args = call.find("args");
  return args == call.end() ? std::vector<std::uint64_t>{} : channels_named(*args);
}

// True where `text` starts with the escape of half of a surrogate pair, "\ud83d" say.
bool starts_with_surrogate_escape(std::string_view text) {
  constexpr std::size_t length = 6;
  if (text.size() < length || !text.starts_with("\\u")) return false;
  unsigned unit = 0;
  auto [end, error] = std::from_chars(text.data() + 2, text.data() + length, unit, 16);
  return error == std::errc() && end == text.data() + length && unit >= 0xD800 && unit <= 0xDFFF;
}

// The channels named by a call of the bridge that is not JSON, so that its
// refusal ends them. The bridge writes JSON.stringify's text, which only half
// of a surrogate pair makes unreadable: with every surrogate escape read as
// U+FFFD the text reads, and its arguments name their channels. (Where such
// an escape is really a backslash written out, "\\ud83d", it stays a
// backslash followed by letters, and the text reads all the same.)
std::vector<std::uint64_t> channels_of_unreadable(std::string_view message) {
  std::string readable;
  readable.reserve(message.size());
  for (std::size_t at = 0; at < message.size(); ++at) {
    if (starts_with_surrogate_escape(message.substr(at))) {
      readable += "\\ufffd";
      at += 5;
    } else {
      readable += message[at];
    }
  }
  Json parsed = read_json(readable);
  return parsed.is_object() ? channels_of_call(parsed) : std::vector<std::uint64_t>{};
}

// The number of a call of the bridge in a message that is not JSON: the
// bridge writes the token and the number first, as `{"token":"…","id":7,`.
// Half of a surrogate pair in a text (JSON.stringify writes a lone one as
// "\ud83d") makes the whole message unreadable, yet the call still waits.
std::optional<std::uint64_t> bridge_call_number(std::string_view message, std::string_view token) {
  const std::string head = "{\"token\":\"" + std::string(token) + "\",\"id\":";
  if (token.empty() || !message.starts_with(head)) return std::nullopt;
  const std::string_view rest = message.substr(head.size());
  std::uint64_t id = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
  if (error != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != ',')
    return std::nullopt;
  return id;
}

}  // namespace

bool is_own_origin(std::string_view uri) {
  if (!uri.starts_with(own_origin)) return false;
  const std::string_view rest = uri.substr(own_origin.size());
  return rest.empty() || rest.front() == '/';
}

std::string not_allowed_text(std::string_view name) { return "Command " + std::string(name) + " not allowed by ACL"; }

std::expected<PageCall, UnreadCall> read_page_call(std::string_view message, std::string_view token) {
  Json parsed = read_json(message);
  if (parsed.is_discarded()) {
    std::optional<std::uint64_t> number = bridge_call_number(message, token);
    if (!number) return std::unexpected(UnreadCall{std::nullopt, "not valid JSON"});
    return std::unexpected(UnreadCall{number, "not valid JSON", channels_of_unreadable(message)});
  }
  if (!parsed.is_object()) return std::unexpected(UnreadCall{std::nullopt, "not a JSON object"});
  auto token_field = parsed.find("token");
  if (token_field == parsed.end() || !token_field->is_string() || token_field->get<std::string>() != token) {
    return std::unexpected(UnreadCall{std::nullopt, "missing or wrong bridge token"});
  }
  auto id = parsed.find("id");
  if (id == parsed.end() || !id->is_number_unsigned())
    return std::unexpected(UnreadCall{std::nullopt, "no call number"});
  auto command = parsed.find("command");
  auto args = parsed.find("args");
  if (command == parsed.end() || !command->is_string() || args == parsed.end()) {
    return std::unexpected(UnreadCall{id->get<std::uint64_t>(), "malformed call", channels_of_call(parsed)});
  }
  return PageCall{id->get<std::uint64_t>(), command->get<std::string>(), std::move(*args)};
}

std::string unreadable_call_text(std::string_view reason) { return "Call could not be read: " + std::string(reason); }

std::vector<std::uint64_t> channels_named(const Json& args) {
  std::vector<std::uint64_t> ids;
  if (!args.is_object()) return ids;
  for (const auto& [key, value] : args.items()) {
    if (!value.is_string()) continue;
    const std::string& text = value.get_ref<const std::string&>();
    if (!text.starts_with(channel_prefix)) continue;
    std::uint64_t id = 0;
    const char* first = text.data() + channel_prefix.size();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, id);
    if (error == std::errc() && end == last && first != last) ids.push_back(id);
  }
  return ids;
}

void CallRouter::route(std::string_view window_label, Invocation invocation) const {
  const std::string_view name = invocation.command;
  if (name.starts_with(plugin_prefix)) {
    const std::string_view operation = name.substr(plugin_prefix.size());
    if (!config::is_granted(window_label, operation)) {
      invocation.reply(false, Json(not_allowed_text(name)));
      return;
    }
    auto plugin = plugins_.find(operation);
    if (plugin == plugins_.end()) {
      invocation.reply(false, Json(command_not_found_text(name)));
      return;
    }
    plugin->second(invocation.args, std::move(invocation.channels), std::move(invocation.reply));
    return;
  }
  if (!dispatcher_.dispatch(invocation)) invocation.reply(false, Json(command_not_found_text(invocation.command)));
}

}  // namespace tarvane::shell
