#include <gtest/gtest.h>

#include <future>

#include "core/strict_json.hpp"
#include "shell/call_router.hpp"
#include "support/deep_json.hpp"

using namespace tarvane;
using namespace tarvane::shell;

namespace {

// On failure value holds the error text as a JSON string, so a refusal is compared just like a
// result.
struct Answer {
  bool success;
  Json value;
};

class CallRouterTest : public ::testing::Test {
 protected:
  CallRouterTest() : dispatcher_(make_table()), router_(dispatcher_, make_plugins()) {
    dispatcher_.register_state(std::make_shared<AppState>());
  }

  // An argument read as the strict reader reads any value, to its depth limit.
  struct Tree {
    // The empty Tree is enough, since the tests ask only whether the value could be read. The
    // error text returned here ends up behind "invalid args `tree` for command `take_tree`: ".
    static std::expected<Tree, std::string> from_json(const Json& value) {
      auto tree = strict::tree_of(value);
      if (!tree) return std::unexpected(std::move(tree.error()));
      return Tree{};
    }
  };

  static CommandTable make_table() {
    CommandTable table;
    table.add(
        "echo_text", [](AppState&, std::string text) -> Result<Json> { return Json(text); }, arg::Text{"text"});
    table.add(
        "take_tree", [](AppState&, Tree) -> Result<Json> { return Json("taken"); }, arg::Record<Tree>{"tree"});
    return table;
  }

  static PluginTable make_plugins() {
    PluginTable plugins;
    // The key leaves out the "plugin:" prefix: the page calls this one as "plugin:app|version".
    plugins["app|version"] = [](const Json&, std::shared_ptr<ChannelSink>, ReplyFn reply) {
      reply(true, Json("1.2.0"));
    };
    return plugins;
  }

  // Blocks until the router replies, so a call that is never answered would hang the test. The
  // promise is shared because the callback keeps its own hold on it, and it can be set once: a
  // second reply would throw.
  Answer call(std::string command, Json args = Json::object(), std::string_view label = "main") {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto answer = promise->get_future();
    router_.route(label, Invocation{std::move(command), std::move(args),
                                    [promise](bool success, Json value) {
                                      promise->set_value({success, value});
                                    },
                                    nullptr});
    return answer.get();
  }

  // A message as the page sends it, read and routed as the window does.
  Answer call_message(std::string_view message) {
    auto page_call = read_page_call(message, "t0k");
    // A message that cannot be read never reaches the router; its refusal text is returned as a
    // failed answer.
    if (!page_call) return {false, Json(unreadable_call_text(page_call.error().reason))};
    return call(std::move(page_call->command), std::move(page_call->args));
  }

  // The dispatcher has to be declared before the router, because members are built in this order
  // and the router is built from it.
  Dispatcher dispatcher_;
  CallRouter router_;
};

}  // namespace

// None of these names is in the plug-in table either, yet the answer is "not allowed" rather than
// "not found": the grants are asked before the table.
TEST_F(CallRouterTest, PluginCallsOutsideTheGrantsAreRefused) {
  const std::pair<const char*, const char*> refused[] = {
      {"plugin:window|set_title", "Command plugin:window|set_title not allowed by ACL"},
      {"plugin:window|close", "Command plugin:window|close not allowed by ACL"},
      {"plugin:dialog|message", "Command plugin:dialog|message not allowed by ACL"},
      {"plugin:dialog|ask", "Command plugin:dialog|ask not allowed by ACL"},
      {"plugin:dialog|confirm", "Command plugin:dialog|confirm not allowed by ACL"},
      {"plugin:process|exit", "Command plugin:process|exit not allowed by ACL"},
      {"plugin:shell|open", "Command plugin:shell|open not allowed by ACL"},
  };
  for (const auto& [command, text] : refused) {
    Answer answer = call(command);
    EXPECT_FALSE(answer.success) << command;
    EXPECT_EQ(answer.value, Json(text)) << command;
  }
}

TEST_F(CallRouterTest, GrantedPluginCallsRunOnlyForTheMainWindow) {
  Answer version = call("plugin:app|version");
  EXPECT_TRUE(version.success);
  EXPECT_EQ(version.value, Json("1.2.0"));

  // The same command that just succeeded is refused under another window label, with the same text
  // as a command that was never granted.
  Answer other = call("plugin:app|version", Json::object(), "other");
  EXPECT_FALSE(other.success);
  EXPECT_EQ(other.value, Json("Command plugin:app|version not allowed by ACL"));

  // Granted, but no plug-in of this shell carries it.
  Answer unknown = call("plugin:window|title");
  EXPECT_FALSE(unknown.success);
  EXPECT_EQ(unknown.value, Json("Command plugin:window|title not found"));
}

TEST_F(CallRouterTest, OwnCommandsNeedNoGrantAndUnknownNamesAreNotFound) {
  Answer echo = call("echo_text", {{"text", "szia"}});
  EXPECT_TRUE(echo.success);
  EXPECT_EQ(echo.value, Json("szia"));

  // Names match exactly, so a capital, a trailing space or a hyphen makes another name. The prefix
  // "plugin:" alone puts a name under the grants, even when a command echo_text exists.
  for (const char* name : {"x", "Echo_text", "echo_text ", "echo-text", "plugin:echo_text"}) {
    Answer answer = call(name);
    EXPECT_FALSE(answer.success) << name;
    const std::string expected = std::string_view(name).starts_with("plugin:")
                                     ? "Command plugin:echo_text not allowed by ACL"
                                     : "Command " + std::string(name) + " not found";
    EXPECT_EQ(answer.value, Json(expected)) << name;
  }
}

TEST(PageCalls, OnlyTheBridgesOwnCallsAreRead) {
  auto call = read_page_call(R"({"token":"t0k","id":7,"command":"x","args":{"a":1}})", "t0k");
  ASSERT_TRUE(call) << call.error().reason;
  EXPECT_EQ(call->id, 7u);
  EXPECT_EQ(call->command, "x");
  EXPECT_EQ(call->args, Json({{"a", 1}}));

  // What the bridge sent is answered with the refusal, whatever it holds, and
  // with the end of every channel it names; what another sender sent is not
  // answered at all.
  struct Case {
    // An empty answer_to means that nobody is to be answered. The default for channels lets the
    // cases that name none leave it out.
    std::string message;
    std::optional<std::uint64_t> answer_to;
    std::vector<std::uint64_t> channels = {};
  };
  const Case refused[] = {
      // JSON.stringify writes half of a surrogate pair as an escape the reader refuses.
      {R"({"token":"t0k","id":7,"command":"x","args":{"name":"\ud83d"}})", 7},
      {R"({"token":"t0k","id":7,"command":"x","args":{"name":"\ud83d","on":"__CHANNEL__:3","path":"C:\\ud800"}})",
       7,
       {3}},
      {R"({"token":"t0k","id":8,"command":"x","args":{"deep":)" + test::nested_arrays(100'000) +
           R"(,"s":"\uDC00","on":"__CHANNEL__:4"}})",
       8,
       {4}},
      {R"({"token":"t0k","id":9,"args":{"on":"__CHANNEL__:5"}})", 9, {5}},
      {R"({"token":"other","id":7,"command":"x","args":{"name":"\ud83d","on":"__CHANNEL__:3"}})", std::nullopt},
      {R"({"id":7,"command":"x","args":{}})", std::nullopt},                  // no token: not the bridge
      {R"({"token":"other","id":7,"command":"x","args":{}})", std::nullopt},  // someone else's token
      {R"({"token":"t0k","id":-1,"command":"x","args":{}})", std::nullopt},
      {R"({"token":"t0k","id":7})", 7},
      {R"({"token":"t0k","id":x,"command":"x"})", std::nullopt},
      {R"(["t0k"])", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const Case& c : refused) {
    auto unread = read_page_call(c.message, "t0k");
    ASSERT_FALSE(unread) << c.message;
    EXPECT_EQ(unread.error().answer_to, c.answer_to) << c.message;
    EXPECT_EQ(unread.error().channels, c.channels) << c.message;
  }
  EXPECT_EQ(unreadable_call_text(read_page_call(refused[0].message, "t0k").error().reason),
            "Call could not be read: not valid JSON");
}

TEST(PageCalls, OwnOriginIsExactlyTheAppScheme) {
  // After the host there must be a slash or the end. A plain prefix test would also accept
  // "localhostx" and "localhost.example".
  const std::pair<const char*, bool> cases[] = {
      {"tarvane://localhost/index.html", true},
      {"tarvane://localhost/", true},
      {"tarvane://localhost", true},
      {"tarvane://localhost.example/", false},
      {"tarvane://localhostx/", false},
      {"tarvane://other/", false},
      {"http://localhost/", false},
      {"file:///home/user/dropped.html", false},
      {"about:blank", false},
  };
  for (const auto& [uri, own] : cases) EXPECT_EQ(is_own_origin(uri), own) << uri;
}

TEST(PageCalls, ChannelsNamedByArguments) {
  // Only the prefix followed by a number names a channel: "x" and the empty rest are passed over,
  // as are ordinary texts and numbers, which leaves 12.
  Json args = {{"onProgress", "__CHANNEL__:12"},
               {"plan", "__CHANNEL__:x"},
               {"path", "/tmp"},
               {"page", 3},
               {"other", "__CHANNEL__:"}};
  EXPECT_EQ(channels_named(args), std::vector<std::uint64_t>{12});
  EXPECT_TRUE(channels_named(Json::array()).empty());
}

TEST_F(CallRouterTest, ArgumentsNestedTooDeepAreRefusedByTheDispatcherAtAnyDepth) {
  const std::string refused = "invalid args `tree` for command `take_tree`: recursion limit exceeded";
  // The levels are counted within the argument itself, not with the message and the args object
  // around it: 128 are accepted and 129 refused.
  const std::pair<std::size_t, Answer> cases[] = {
      {120, {true, Json("taken")}},
      {128, {true, Json("taken")}},
      {129, {false, Json(refused)}},
      // Deep enough to end the program if it were built, with a member after it.
      {100'000, {false, Json(refused)}},
  };
  for (const auto& [levels, expected] : cases) {
    // The member "text" behind the tree is no argument of take_tree. It shows that the reader gets
    // past the nested value and finishes the message.
    const Answer answer = call_message(R"({"token":"t0k","id":1,"command":"take_tree","args":{"tree":)" +
                                       test::nested_arrays(levels) + R"(,"text":"x"}})");
    EXPECT_EQ(answer.success, expected.success) << levels;
    EXPECT_EQ(answer.value, expected.value) << levels;
  }
  // The same router has to go on serving calls after the deepest refusal.
  EXPECT_TRUE(call_message(R"({"token":"t0k","id":2,"command":"echo_text","args":{"text":"still here"}})").success);
}
