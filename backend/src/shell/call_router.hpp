#pragma once
// Where a call from the page goes: a plug-in operation is checked against the
// window's grants and handed to its plug-in; any other name goes to the
// command dispatcher; what neither takes is answered by the shell itself.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.hpp"

namespace tarvane::shell {

inline constexpr std::string_view own_origin = "tarvane://localhost";

// True for addresses on the program's own origin.
bool is_own_origin(std::string_view uri);

// A plug-in operation: its arguments, the calling page's channels (for
// progress) and the reply, called once.
using PluginOperation = std::function<void(const Json& args, std::shared_ptr<ChannelSink> channels, ReplyFn reply)>;
// Keyed "<plugin>|<operation>".
using PluginTable = std::map<std::string, PluginOperation, std::less<>>;

// "Command {} not allowed by ACL"
std::string not_allowed_text(std::string_view name);

// One call as the page sent it.
struct PageCall {
  std::uint64_t id = 0;
  std::string command;
  Json args;
};

// A message that is no call. `answer_to` is the number of the bridge's call
// it holds, when it carries the bridge's token: that call is answered with
// the refusal and not left waiting, and with the end marks of `channels`, the
// channels it names as far as they can be read, so the page lets them go.
// Other senders are not answered.
struct UnreadCall {
  std::optional<std::uint64_t> answer_to;
  std::string reason;
  std::vector<std::uint64_t> channels;
};

// Reads the page's message; refuses one that does not carry the bridge's
// token, so only the bridge that the shell injected can reach the commands.
std::expected<PageCall, UnreadCall> read_page_call(std::string_view message, std::string_view token);

// The plain-text refusal of a call of the bridge that could not be read.
std::string unreadable_call_text(std::string_view reason);

// The channel numbers named by "__CHANNEL__:<id>" argument values.
std::vector<std::uint64_t> channels_named(const Json& args);

class CallRouter {
 public:
  CallRouter(Dispatcher& dispatcher, PluginTable plugins) : dispatcher_(dispatcher), plugins_(std::move(plugins)) {}

  void route(std::string_view window_label, Invocation invocation) const;

 private:
  Dispatcher& dispatcher_;
  PluginTable plugins_;
};

}  // namespace tarvane::shell
