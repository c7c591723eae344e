// Where the sign-in token lives: in the desktop keyring from sign-in to
// sign-out, and nowhere in the log or in what a command answers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "app/commands.hpp"
#include "commands/profiles.hpp"
#include "commands/session.hpp"
#include "core/logging.hpp"
#include "secrets/keyring_secret_store.hpp"
#include "support/fake_seafile_account.hpp"
#include "support/test_app_state.hpp"
#include "support/test_ca.hpp"

namespace tarvane {
namespace {

std::string random_text() { return Uuid::random()->text(); }

// Drives the session commands through the dispatcher, against the fake server and the desktop
// keyring. Token and password are random for each test, so finding one of them in a text cannot be
// a coincidence.
class SignInSecrets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp at once and leaves id empty, but TearDown still runs.
    if (std::getenv("TARVANE_TEST_SERVICES") == nullptr) GTEST_SKIP() << "needs scripts/with-test-services";
    test::TestCa::shared().trust();
    // Test processes run in parallel against one keyring; the random profile
    // id keeps each one to a credential of its own.
    account.token = "tok-" + random_text();
    account.password = "pw-" + random_text();
    test::serve_admin_account(server, account);
    app = testing::make_test_app_state(keyring);
    ASSERT_TRUE(app->state);
    auto created = create_profile(*app->state, ProfileInput{"Fake", server.base_url(), account.username, {}});
    ASSERT_TRUE(created) << created.error().message();
    id = (*created)["id"];
    // The commands are registered in the table before it is moved into the dispatcher; the state
    // they work on is added afterwards.
    CommandTable table;
    register_session_commands(table);
    dispatcher = std::make_unique<Dispatcher>(std::move(table));
    dispatcher->register_state(app->state);
  }

  void TearDown() override {
    // An empty id means that SetUp did not get as far as the profile, so there is no credential to
    // remove.
    if (!id.empty()) {
      // Must succeed even when the test has signed out and the entry is already gone.
      EXPECT_TRUE(keyring->remove(id));
    }
  }

  // The command's answer as the interface receives it.
  Json call(std::string command, Json args = Json::object()) {
    // The callback fills the promise and get() waits for it, so the promise, which the callback
    // captures by reference, outlives the call whichever thread answers.
    std::promise<Json> answer;
    Invocation invocation{std::move(command), std::move(args),
                          [&](bool success, Json value) {
                            answer.set_value(Json{{"ok", success}, {"value", value}});
                          },
                          nullptr};
    EXPECT_TRUE(dispatcher->dispatch(invocation));
    return answer.get_future().get();
  }

  // Leaves the otp argument out when there is no code, instead of sending null.
  Json sign_in(std::optional<std::string> otp = std::nullopt) {
    Json args{{"profileId", id}, {"password", account.password}};
    if (otp) args["otp"] = *otp;
    return call("authenticate", args);
  }

  // What the keyring holds for the profile, read through a store of its own.
  std::optional<std::string> in_keyring() { return KeyringSecretStore().get(id).value(); }

  test::FakeSeafile server;
  test::AdminAccount account;
  std::shared_ptr<KeyringSecretStore> keyring = std::make_shared<KeyringSecretStore>();
  std::unique_ptr<testing::TestAppState> app;
  std::unique_ptr<Dispatcher> dispatcher;
  std::string id;
};

// Disconnecting ends only the session and keeps the token, so a later connect needs no password.
// Signing out removes the token, and the same connect then asks for credentials.
TEST_F(SignInSecrets, TheKeyringHoldsTheTokenFromSignInToSignOut) {
  EXPECT_EQ(in_keyring(), std::nullopt);
  const Json signed_in = sign_in();
  ASSERT_TRUE(signed_in["ok"]) << signed_in.dump();
  EXPECT_EQ(in_keyring(), account.token);

  EXPECT_TRUE(call("disconnect")["ok"]);
  EXPECT_EQ(in_keyring(), account.token);
  EXPECT_EQ(call("connect", {{"profileId", id}})["value"]["status"], "connected");

  EXPECT_TRUE(call("sign_out")["ok"]);
  EXPECT_EQ(in_keyring(), std::nullopt);
  EXPECT_EQ(call("connect", {{"profileId", id}})["value"]["status"], "needsCredentials");
}

// Takes the commands through success and many kinds of failure with logging at its most detailed,
// then searches the log and each answer for both secrets.
TEST_F(SignInSecrets, NeitherTokenNorPasswordReachesTheLogOrAnAnswer) {
  ::testing::internal::CaptureStdout();
  log::install(*log::Filter::parse_strict("trace"), false);
  const std::string marker = "capture works " + random_text();
  // If this line is missing from the captured output, trace logging was not captured, and the
  // absence of the secrets would prove nothing.
  log::event(log::Level::trace, "tarvane_admin_lib::test", marker);

  std::vector<Json> answers;
  // While the account demands a code, the first sign-in ends in needsOtp and the one with a wrong
  // code in invalidOtp.
  account.otp = "123456";
  test::serve_admin_account(server, account);
  answers.push_back(sign_in());
  answers.push_back(sign_in("000000"));
  account.otp.reset();
  test::serve_admin_account(server, account);
  // The wrong password contains the right one, so an answer or log line that repeats the input is
  // found by the same search.
  answers.push_back(call("authenticate", {{"profileId", id}, {"password", "wrong " + account.password}}));
  server.add_fault("POST", "/api2/auth-token/", {.status = 500, .body = ""});
  answers.push_back(sign_in());
  server.clear_faults();
  // This sign-in succeeds and stores the token that the connects below depend on.
  answers.push_back(sign_in());
  // None of these failures deletes the token, so each round can connect with it again, and so can
  // the call after the loop.
  for (const auto& [path, status, body] : std::vector<std::tuple<std::string, int, std::string>>{
           {"/api2/server-info/", 500, "<html>down</html>"},
           {"/api/v2.1/admin/users/", 403, R"({"detail":"Permission denied."})"},
           {"/api/v2.1/admin/users/", 500, R"({"error_msg":"Internal Server Error"})"},
           {"/api2/account/info/", 200, "<html>login</html>"},
       }) {
    server.add_fault("GET", path, {.status = status, .body = body});
    answers.push_back(call("connect", {{"profileId", id}}));
    server.clear_faults();
  }
  answers.push_back(call("connect", {{"profileId", id}}));
  // A stored token that cannot be a header value fails without being sent.
  ASSERT_TRUE(keyring->set(id, account.token + "\n"));
  answers.push_back(call("connect", {{"profileId", id}}));
  // A token the server rejects: connect deletes it and asks for credentials, so the next step has
  // to sign in again.
  ASSERT_TRUE(keyring->set(id, "stale"));
  answers.push_back(call("connect", {{"profileId", id}}));
  answers.push_back(sign_in());
  answers.push_back(call("sign_out"));

  // Has to come before the capture ends, or lines still waiting to be written would escape the
  // search.
  log::flush();
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find(marker), std::string::npos);
  for (const std::string& secret : {account.token, account.password}) {
    EXPECT_EQ(output.find(secret), std::string::npos) << output;
    for (const Json& answer : answers) EXPECT_EQ(answer.dump().find(secret), std::string::npos) << answer.dump();
  }
  // Reduces each answer to one word: the status on success, the code on failure, null where there
  // is no value, as for sign_out. Comparing all fourteen in order shows that each call took its
  // intended path; without that, a call that failed early would pass the search for secrets
  // unnoticed.
  const std::vector<std::string> outcomes = [&] {
    std::vector<std::string> seen;
    for (const Json& answer : answers) {
      const Json& value = answer["value"];
      if (value.is_null())
        seen.push_back("null");
      else
        seen.push_back(answer["ok"] ? value["status"].get<std::string>() : value["code"].get<std::string>());
    }
    return seen;
  }();
  EXPECT_EQ(outcomes,
            (std::vector<std::string>{"needsOtp", "invalidOtp", "invalidCredentials", "unexpectedResponse", "connected",
                                      "unexpectedResponse", "notAdmin", "adminProbeFailed", "responseNotJson",
                                      "connected", "network", "needsCredentials", "connected", "null"}))
      << ::testing::PrintToString(answers);
}

}  // namespace
}  // namespace tarvane
