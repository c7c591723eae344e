#include "shell/call_router.hpp"

#include <charconv>

#include "config/app_config.hpp"

namespace tarvane::shell {
namespace {

constexpr std::string_view plugin_prefix = "plugin:";
constexpr std::string_view channel_prefix = "__CHANNEL__:";

}  // namespace

bool is_own_origin(std::string_view uri) {
  if (!uri.starts_with(own_origin)) return false;
  const std::string_view rest = uri.substr(own_origin.size());
  return rest.empty() || rest.front() == '/';
}

std::string not_allowed_text(std::string_view name) { return "Command " + std::string(name) + " not allowed by ACL"; }

std::expected<PageCall, std::string> read_page_call(std::string_view message, std::string_view token) {
  Json parsed = Json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::unexpected("not a JSON object");
  auto token_field = parsed.find("token");
  if (token_field == parsed.end() || !token_field->is_string() || token_field->get<std::string>() != token) {
    return std::unexpected("missing or wrong bridge token");
  }
  auto id = parsed.find("id");
  auto command = parsed.find("command");
  auto args = parsed.find("args");
  if (id == parsed.end() || !id->is_number_unsigned() || command == parsed.end() || !command->is_string() ||
      args == parsed.end()) {
    return std::unexpected("malformed call");
  }
  return PageCall{id->get<std::uint64_t>(), command->get<std::string>(), std::move(*args)};
}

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
