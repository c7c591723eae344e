/*
 * Runs commands through a Dispatcher, from JSON arguments to the answer callback, using small
 * bodies defined here. The fixture's call() packs a name and arguments into an Invocation; the
 * dispatcher looks up the name, argument readers turn keys into typed parameters, and the body's
 * result comes back through a promise. The commands share one AppState with an in-memory database
 * and empty session slots. Each test gets a new fixture, so a poisoned lock or a session set in
 * one test does not reach the next. The last tests exercise the pools, session access and the bulk
 * guard without a dispatcher.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>

#include "app/commands.hpp"
#include "core/task_runtime.hpp"
#include "db/database.hpp"

namespace tarvane {
namespace {

// What the callback received. A refused argument and a failed command both have success false;
// they differ in value, which is a plain string for the first and an object with a code for the
// second.
struct Answer {
  bool success;
  Json value;
};

// Records messages instead of delivering them. The mutex keeps the list whole when sends come from
// several threads, and returning true reports the receiver as still there.
class FakeChannels : public ChannelSink {
 public:
  bool send(std::uint64_t channel, std::string message) override {
    std::lock_guard lock(mutex);
    sent.emplace_back(channel, std::move(message));
    return true;
  }
  std::mutex mutex;
  std::vector<std::pair<std::uint64_t, std::string>> sent;
};

// Builds a fresh state on each call. A ":memory:" database belongs to its own connection and
// disappears with it, so two states share no data. The session slots start empty, which is why
// server commands fail with notConnectedToServer until a test fills one.
std::shared_ptr<AppState> memory_state() {
  auto state = std::make_shared<AppState>();
  auto connection = db::open_database(":memory:");
  EXPECT_TRUE(connection) << connection.error().message();
  state->db = std::make_shared<DatabaseLock>(std::move(*connection));
  state->session = std::make_shared<SessionSlot<ActiveSession>>();
  state->nas = std::make_shared<SessionSlot<NasSession>>();
  state->bulk_lock = std::make_shared<BulkRunGuard>();
  return state;
}

// A check on a single key: it either hands the text on to the body or ends the command with an
// error code that the tests can recognise.
Result<std::string> require_text(const std::string& text) {
  if (text.empty()) return fail(ErrorCode::emptyUsername);
  return text;
}

// A check on two keys at once that yields one value. The unit is tested first, so "kb" with 99
// gives invalidRequestData, and only "mb" with 99 gets as far as invalidQuota. The limit is
// inclusive: 10 passes.
Result<std::uint32_t> size_within(const std::string& unit, std::uint32_t size) {
  if (unit != "mb") return fail(ErrorCode::invalidRequestData, unit);
  if (size > 10) return fail(ErrorCode::invalidQuota);
  return size;
}

class DispatchTest : public ::testing::Test {
 protected:
  // make_table is static because it runs while dispatcher_ is still being built. The state is
  // registered before any test body can dispatch.
  DispatchTest() : dispatcher_(make_table()) { dispatcher_.register_state(memory_state()); }

  static CommandTable make_table() {
    CommandTable table;
    // The bodies echo their parameters so that a test can see the values after conversion. Readers
    // are listed in the order of the body's parameters that follow the state; swapping two readers
    // of the same type would compile and mix up the values.
    table.add(
        "list_users",
        [](AppState&, std::uint32_t page, std::uint32_t per_page) -> Result<Json> {
          return Json{{"page", page}, {"perPage", per_page}};
        },
        arg::Count{"page"}, arg::Count{"perPage"});
    // The password has to be present and a string, but the body ignores it. A missing otp arrives
    // as an empty optional and is echoed as null.
    table.add(
        "authenticate",
        [](AppState&, std::string id, std::string, std::optional<std::string> otp) -> Result<Json> {
          return Json{{"id", id}, {"otp", otp ? Json(*otp) : Json(nullptr)}};
        },
        arg::Text{"profileId"}, arg::Text{"password"}, arg::OptionalText{"otp"});
    table.add(
        "delete_group", [](AppState&, std::int64_t id) -> Result<Json> { return Json(id); }, arg::Integer{"groupId"});
    table.add(
        "add_group_members",
        [](AppState&, std::vector<std::string> emails) -> Result<Json> { return Json(emails.size()); },
        arg::TextList{"emails"});
    // The message is sent before the body returns, so a test that has the answer can already rely
    // on the message being recorded.
    table.add(
        "list_share_map",
        [](AppState&, Channel channel) -> Result<Json> {
          channel.send("{}");
          return Json(channel.id());
        },
        arg::Progress{"onProgress"});
    // A server command: a checked id, two keys checked together, a plain key.
    table.add_server_command(
        "rename_on_server",
        [](const api::ApiClient& client, const std::string& id, std::uint32_t size, const std::string& label) {
          return Result<Json>(Json{{"server", client.base_url}, {"id", id}, {"size", size}, {"label", label}});
        },
        arg::Checked{require_text, arg::Text{"id"}}, arg::Checked{size_within, arg::Text{"unit"}, arg::Count{"size"}},
        arg::Text{"label"});
    table.add("disconnect", [](AppState&) -> Result<Json> { return Json(nullptr); });
    table.add("fails", [](AppState&) -> Result<Json> { return fail(ErrorCode::emptyAddress); });
    // A result with a failed part, as partial results report them.
    table.add("partly_fails", [](AppState&) -> Result<Json> {
      Json done = {{"step", "a"}};
      write_command_error_field(done, "error", std::nullopt);
      Json failed = {{"step", "b"}};
      write_command_error_field(failed, "error",
                                AppError::with_text(ErrorCode::weakPassword, "too short").to_command_error());
      return Json::array({done, failed});
    });
    // The exception leaves the scope while the guard is alive, so the lock is released by
    // unwinding. That is what marks it as poisoned for later users; an ordinary return would not.
    table.add("throws_holding_db", [](AppState& state) -> Result<Json> {
      auto guard = state.db->lock();
      if (!guard) return fail(guard);
      throw std::runtime_error("boom");
    });
    // Probes the lock: it answers "ok" while the lock is usable and passes on the lock's own error
    // once it is poisoned.
    table.add("uses_db", [](AppState& state) -> Result<Json> {
      auto guard = state.db->lock();
      if (!guard) return fail(guard);
      return Json("ok");
    });
    return table;
  }

  // Dispatches a command that is in the table and blocks until its answer arrives. The promise is
  // shared with the callback because get() can return while set_value is still finishing on
  // another thread, and the promise must outlive that call. A command has to answer once: a second
  // set_value would throw.
  Answer call(std::string name, Json args) {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    Invocation invocation{std::move(name), std::move(args),
                          [promise](bool success, Json value) {
                            promise->set_value({success, std::move(value)});
                          },
                          channels_};
    EXPECT_TRUE(dispatcher_.dispatch(invocation));
    return future.get();
  }

  std::shared_ptr<FakeChannels> channels_ = std::make_shared<FakeChannels>();
  Dispatcher dispatcher_;
};

// A missing key and a null one are told apart, and a number of the wrong size is an invalid value
// while one of the wrong kind is an invalid type. 4294967296 is one above the largest u32. A float
// is refused even when it is whole, as 1.0 is for groupId. A string that is not a channel gets a
// text of its own, without the command name, but a non-string falls back to the usual form.
TEST_F(DispatchTest, RefusedArgumentsAnswerWithPlainTexts) {
  struct Case {
    std::string command;
    Json args;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"list_users",
       {{"page", 1}},
       "invalid args `perPage` for command `list_users`: command list_users missing required key perPage"},
      {"list_users",
       {{"page", -1}, {"perPage", 25}},
       "invalid args `page` for command `list_users`: invalid value: integer `-1`, expected u32"},
      {"list_users",
       {{"page", 1.5}, {"perPage", 25}},
       "invalid args `page` for command `list_users`: invalid type: floating point `1.5`, expected u32"},
      {"list_users",
       {{"page", 4294967296}, {"perPage", 25}},
       "invalid args `page` for command `list_users`: invalid value: integer `4294967296`, expected u32"},
      {"list_users",
       {{"page", "1"}, {"perPage", 25}},
       "invalid args `page` for command `list_users`: invalid type: string \"1\", expected u32"},
      {"list_users",
       {{"page", nullptr}, {"perPage", 25}},
       "invalid args `page` for command `list_users`: invalid type: null, expected u32"},
      {"authenticate",
       {{"profileId", nullptr}, {"password", "x"}},
       "invalid args `profileId` for command `authenticate`: invalid type: null, expected a string"},
      {"delete_group",
       {{"groupId", 1.0}},
       "invalid args `groupId` for command `delete_group`: invalid type: floating point `1.0`, expected i64"},
      {"add_group_members",
       {{"emails", {"a", 2}}},
       "invalid args `emails` for command `add_group_members`: invalid type: integer `2`, expected a string"},
      {"list_share_map",
       {{"onProgress", "channel:3"}},
       "invalid channel value `channel:3`, expected a string in the `__CHANNEL__:ID` format"},
      {"list_share_map",
       {{"onProgress", "__CHANNEL__:"}},
       "invalid channel value `__CHANNEL__:`, expected a string in the `__CHANNEL__:ID` format"},
      {"list_share_map",
       {{"onProgress", 3}},
       "invalid args `onProgress` for command `list_share_map`: invalid type: integer `3`, expected a string"},
  };
  for (const Case& c : cases) {
    const Answer answer = call(c.command, c.args);
    EXPECT_FALSE(answer.success);
    // The refusal is a bare JSON string, not an error object.
    EXPECT_EQ(answer.value, Json(c.text)) << c.args.dump();
  }
}

TEST_F(DispatchTest, AcceptedArgumentsReachTheBody) {
  // Keys that no reader asks for, such as extra, are ignored.
  EXPECT_EQ(call("list_users", {{"page", 2}, {"perPage", 25}, {"extra", true}}).value,
            (Json{{"page", 2}, {"perPage", 25}}));
  const Json without_otp = call("authenticate", {{"profileId", "p"}, {"password", "x"}}).value;
  const Json null_otp = call("authenticate", {{"profileId", "p"}, {"password", "x"}, {"otp", nullptr}}).value;
  EXPECT_EQ(without_otp, null_otp);
  EXPECT_TRUE(call("disconnect", Json::object()).success);
  // The smallest i64 is written as a subtraction because 9223372036854775808 does not fit a long
  // long before the minus sign is applied.
  EXPECT_EQ(call("delete_group", {{"groupId", -9223372036854775807LL - 1}}).value, Json(INT64_MIN));

  EXPECT_EQ(call("list_share_map", {{"onProgress", "__CHANNEL__:17"}}).value, Json(17));
  // No lock is needed to read the list here: the send happened before the answer, and waiting on
  // the future orders it before this line.
  ASSERT_EQ(channels_->sent.size(), 1u);
  EXPECT_EQ(channels_->sent[0].first, 17u);
}

// Each case gets one step further than the case before it: reading keys, checking the id, checking
// unit and size, and at last taking the client. With no session, notConnectedToServer proves that
// all the checks passed.
TEST_F(DispatchTest, ServerCommandsCheckTheirArgumentsBeforeTakingTheClient) {
  struct Case {
    Json args;
    // The refusal's text, or the failure's code.
    Json answer;
  };
  const std::vector<Case> cases = {
      // Every key is read before any check runs.
      {{{"id", ""}, {"unit", "kb"}, {"size", 1}},
       "invalid args `label` for command `rename_on_server`: command rename_on_server missing required key label"},
      // The checks run in key order; keys checked together fail as one.
      {{{"id", ""}, {"unit", "kb"}, {"size", 99}, {"label", "x"}}, "emptyUsername"},
      {{{"id", "a"}, {"unit", "kb"}, {"size", 99}, {"label", "x"}}, "invalidRequestData"},
      {{{"id", "a"}, {"unit", "mb"}, {"size", 99}, {"label", "x"}}, "invalidQuota"},
      // Accepted arguments: only the missing session stops them.
      {{{"id", "a"}, {"unit", "mb"}, {"size", 9}, {"label", "x"}}, "notConnectedToServer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    const Answer answer = call("rename_on_server", c.args);
    EXPECT_FALSE(answer.success);
    // Refusals are strings and failures are objects, so the code is taken out only in the second
    // case.
    EXPECT_EQ(answer.value.is_object() ? answer.value["code"] : answer.value, c.answer);
  }
  // Fills the session slot in the state the dispatcher already holds, so the next call finds a
  // client. The body only reads base_url, so no server is contacted.
  dispatcher_.state()->session->value =
      ActiveSession{api::ApiClient{"https://a/", "tok", nullptr, nullptr}, {}, Uuid{}};
  const Answer answer = call("rename_on_server", {{"id", "a"}, {"unit", "mb"}, {"size", 9}, {"label", "x"}});
  EXPECT_TRUE(answer.success);
  EXPECT_EQ(answer.value, (Json{{"server", "https://a/"}, {"id", "a"}, {"size", 9}, {"label", "x"}}));
}

// Lookup does not fold case, trim or normalise. A refused dispatch returns false and leaves the
// command name in the invocation, so the caller can still use it to word the not-found text.
TEST_F(DispatchTest, NamesMatchExactly) {
  for (std::string name : {"List_users", "list_users ", "list-users", ""}) {
    Invocation invocation{name, Json::object(), [](bool, Json) {}, channels_};
    EXPECT_FALSE(dispatcher_.dispatch(invocation)) << name;
    EXPECT_EQ(invocation.command, name);
  }
  EXPECT_EQ(command_not_found_text("List_users"), "Command List_users not found");
}

TEST_F(DispatchTest, FailureAnswersWithCommandErrorObject) {
  const Answer answer = call("fails", Json::object());
  EXPECT_FALSE(answer.success);
  EXPECT_EQ(answer.value.dump(), R"({"code":"emptyAddress","detail":null,"message":"üres cím"})");
}

// A part that failed does not fail the command: success stays true and the error sits beside its
// step. The part without an error has null there.
TEST_F(DispatchTest, AFailedPartInsideAResultArrivesAsAnErrorObject) {
  const Answer answer = call("partly_fails", Json::object());
  ASSERT_TRUE(answer.success);
  // Writing and parsing again checks what a reader of the JSON text would see, not merely the
  // value held in memory.
  const Json steps = Json::parse(answer.value.dump());
  EXPECT_TRUE(steps[0]["error"].is_null());
  const Json& error = steps[1]["error"];
  ASSERT_TRUE(error.is_object()) << error.dump();
  EXPECT_EQ(error["code"], "weakPassword");
  EXPECT_EQ(error["message"], "a szerver elutasította az új jelszót: too short");
  EXPECT_EQ(error["detail"], "too short");
}

// The order of calls matters. The first shows that the lock works, the second throws while holding
// it and still gets an answer carrying the exception's text, and the third meets the poisoned lock
// without running its work.
TEST_F(DispatchTest, AbnormalEndAnswersAndPoisonsTheDatabaseLock) {
  EXPECT_EQ(call("uses_db", Json::object()).value, Json("ok"));
  const Answer crashed = call("throws_holding_db", Json::object());
  EXPECT_FALSE(crashed.success);
  EXPECT_EQ(crashed.value["code"], "internalError");
  EXPECT_EQ(crashed.value["detail"], "boom");
  const Answer after = call("uses_db", Json::object());
  EXPECT_EQ(after.value["code"], "internalError");
  EXPECT_EQ(after.value["detail"], "poisoned lock: another task failed inside");
  // Commands without the database go on working.
  EXPECT_TRUE(call("disconnect", Json::object()).success);
}

// With a limit of 8 workers and a queue, started would stop at 8 and nobody would wake, so a
// regression shows as a hang and not as a failed check.
TEST(CommandPool, NeverQueuesBehindBusyWorkers) {
  // Twenty tasks that each wait for all the others can only finish if none
  // waits for a free worker.
  constexpr int tasks = 20;
  std::mutex mutex;
  std::condition_variable all_started;
  int started = 0;
  std::promise<void> done;
  std::atomic<int> finished = 0;
  for (int i = 0; i < tasks; ++i) {
    command_pool().spawn([&] {
      std::unique_lock lock(mutex);
      ++started;
      all_started.notify_all();
      // Waiting gives up the mutex, which lets the remaining tasks count themselves. The twentieth
      // finds the condition already true and does not sleep.
      all_started.wait(lock, [&] { return started == tasks; });
      // Only one task can see the count reach the total, so the promise is set once.
      if (++finished == tasks) done.set_value();
    });
  }
  done.get_future().wait();
  EXPECT_EQ(finished.load(), tasks);
}

// An exception thrown by the work comes back as an error value instead of reaching the caller as
// an exception.
TEST(BlockingPool, AbnormalEndBecomesInternalError) {
  auto value = run_blocking([] { return 7; });
  EXPECT_EQ(value, 7);
  auto failed = run_blocking([]() -> int { throw std::runtime_error("join failed"); });
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().code(), "internalError");
}

TEST(SessionAccess, NoSessionMeansNotConnected) {
  auto state = memory_state();
  EXPECT_EQ(active_client(*state).error().code(), "notConnectedToServer");
  state->session->value = ActiveSession{api::ApiClient{"https://a/", "tok", nullptr, nullptr}, {}, Uuid{}};
  auto client = active_client(*state);
  ASSERT_TRUE(client.has_value());
  state->session->value.reset();
  // The copy outlives the session it came from.
  EXPECT_EQ(client->base_url, "https://a/");
  // The profile id is read from the same slot, so clearing the session takes it away as well.
  EXPECT_EQ(active_profile_id(*state).error().code(), "notConnectedToServer");
}

// The guard is held for as long as the returned value lives. The first one is kept in a variable
// for that reason; as a temporary it would be released at the end of its statement and the second
// try would succeed. The second try comes back empty instead of waiting.
TEST(BulkGuard, SecondTryFailsAtOnce) {
  BulkRunGuard guard;
  auto first = guard.try_acquire();
  EXPECT_TRUE(first.has_value());
  EXPECT_FALSE(guard.try_acquire().has_value());
  first.reset();
  EXPECT_TRUE(guard.try_acquire().has_value());
}

}  // namespace
}  // namespace tarvane
