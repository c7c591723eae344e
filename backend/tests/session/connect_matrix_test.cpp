// connect and authenticate against the fake server over real HTTPS.

#include <gtest/gtest.h>

#include "commands/profiles.hpp"
#include "commands/session.hpp"
#include "support/fake_seafile_account.hpp"
#include "support/silent_server.hpp"
#include "support/test_app_state.hpp"
#include "support/test_ca.hpp"

namespace tarvane {
namespace {

using namespace std::chrono_literals;
using testing::MemorySecretStore;

// Each test gets its own fake server, admin account, in-memory secret store and app state holding
// one profile that points at the server. Tests adjust account first and then call serve(), which
// is why SetUp leaves that call to them.
class ConnectMatrix : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake server is reached over HTTPS, so the test CA has to be trusted before a command
    // opens a connection.
    test::TestCa::shared().trust();
    store = std::make_shared<MemorySecretStore>();
    app = testing::make_test_app_state(store);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests and state() may
    // dereference app->state without checking it again.
    ASSERT_TRUE(app->state);
    auto created = create_profile(*app->state, ProfileInput{"Fake", server.base_url(), account.username, {}});
    ASSERT_TRUE(created) << created.error().message();
    // The profile id is both the argument of the commands and the key under which the secret store
    // files the token.
    id = (*created)["id"];
  }

  void serve() { test::serve_admin_account(server, account); }
  AppState& state() { return *app->state; }

  // Members are destroyed in reverse order, so the app state goes away while the server it may
  // still talk to exists.
  test::FakeSeafile server;
  test::AdminAccount account;
  // Shared with the app state, so a test can plant a token before a command and look at what is
  // left after it.
  std::shared_ptr<MemorySecretStore> store;
  std::unique_ptr<testing::TestAppState> app;
  std::string id;
};

// Walks through the three states of a stored token: none, one the server rejects, and a valid one.
// The first two are successful results with the status needsCredentials, not errors, which is why
// the result is dereferenced directly.
TEST_F(ConnectMatrix, StoredTokenPaths) {
  serve();
  EXPECT_EQ(session_status_dto(*connect(state(), id))["status"], "needsCredentials");
  // With no token stored there is nothing to ask the server, so connect must answer without
  // sending a request.
  EXPECT_TRUE(server.requests().empty());

  store->put(id, "stale");
  EXPECT_EQ(session_status_dto(*connect(state(), id))["status"], "needsCredentials");
  EXPECT_EQ(store->stored(id), std::nullopt) << "a rejected token is deleted";

  // The rejected token was deleted above, so the valid one has to be stored anew.
  store->put(id, account.token);
  auto connected = connect(state(), id);
  ASSERT_TRUE(connected) << connected.error().message();
  const Json status = session_status_dto(*connected);
  EXPECT_EQ(status["status"], "connected");
  EXPECT_EQ(status["canonicalEmail"], account.username);
  EXPECT_EQ(status["serverVersion"], "11.0.5");
  EXPECT_EQ(status["edition"], "ce");
  EXPECT_TRUE(state().session->value);
  // A successful connect also writes its time to the profile, the only one in this database.
  EXPECT_FALSE((*list_profiles(state()))[0]["lastConnectedAt"].is_null());
}

// A refusal over version or admin rights says nothing against the token itself, so connect returns
// an error, leaves the token stored and opens no session.
TEST_F(ConnectMatrix, ServerChecksRefuseAndKeepTheToken) {
  struct Case {
    std::string version;
    bool admin;
    const char* code;
  };
  // The first two accounts are admins, so only the version can be the reason: 10.0.9 lies below
  // major 11, and v11 does not begin with a number. 12.0.1 passes the version check and fails for
  // the missing admin rights.
  for (const Case& c : {Case{"10.0.9", true, "unsupportedServer"}, Case{"v11", true, "unparseableVersion"},
                        Case{"12.0.1", false, "notAdmin"}}) {
    account.version = c.version;
    account.is_admin = c.admin;
    serve();
    store->put(id, account.token);
    auto refused = connect(state(), id);
    ASSERT_FALSE(refused) << c.code;
    EXPECT_EQ(refused.error().code(), c.code);
    EXPECT_EQ(store->stored(id), account.token);
    EXPECT_FALSE(state().session->value);
  }
  // Back to an acceptable server, so that the faults added next are the only possible cause of
  // failure.
  account.version = "11.0.5";
  account.is_admin = true;
  serve();
  // An HTML body is named as HTML in the detail and not quoted, here as "HTTP 500: HTML".
  server.add_fault("GET", "/api2/server-info/", {.status = 500, .body = "<html>down</html>"});
  auto broken = connect(state(), id);
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().code(), "unexpectedResponse");
  EXPECT_EQ(broken.error().detail(), "HTTP 500: HTML");
  server.clear_faults();
  // With status 200 the answer gets past the status check and fails only when it is read as JSON,
  // hence a different code.
  server.add_fault("GET", "/api2/account/info/", {.status = 200, .body = "<html>login</html>"});
  EXPECT_EQ(connect(state(), id).error().code(), "responseNotJson");
}

// Once the account asks for a code, a right password alone yields the status needsOtp, while a
// wrong password or a wrong code is an error. A token is stored only by the attempt that gets
// everything right.
TEST_F(ConnectMatrix, SignInWithPasswordAndCode) {
  account.otp = "123456";
  serve();
  EXPECT_EQ(authenticate(state(), id, "wrong", std::nullopt).error().code(), "invalidCredentials");
  EXPECT_EQ(session_status_dto(*authenticate(state(), id, account.password, std::nullopt))["status"], "needsOtp");
  // Without a code the header is left out altogether.
  EXPECT_FALSE(server.last_request().header("X-SEAFILE-OTP"));
  EXPECT_EQ(authenticate(state(), id, account.password, "654321").error().code(), "invalidOtp");
  EXPECT_EQ(store->stored(id), std::nullopt);

  // Drops the failed attempts from the record, so that front() below is the sign-in request of the
  // successful one.
  server.clear_requests();
  auto connected = authenticate(state(), id, account.password, "123456");
  ASSERT_TRUE(connected) << connected.error().message();
  EXPECT_EQ(session_status_dto(*connected)["status"], "connected");
  EXPECT_EQ(store->stored(id), account.token);

  const auto sign_in = server.requests().front();
  // The body is form-encoded: @ becomes %40 and the space in the password becomes a plus sign.
  EXPECT_EQ(sign_in.body, "username=admin%40example.org&password=correct+horse");
  EXPECT_EQ(sign_in.header("Authorization"), std::nullopt);

  // Signing out ends the session and deletes the token, so the connect that follows is back to
  // needsCredentials.
  ASSERT_TRUE(sign_out(state()));
  EXPECT_EQ(store->stored(id), std::nullopt);
  EXPECT_FALSE(state().session->value);
  EXPECT_EQ(session_status_dto(*connect(state(), id))["status"], "needsCredentials");
}

// The right password is not enough to store a token: the server checks run first, and with version
// 9.0.0 they fail, so the store stays empty.
TEST_F(ConnectMatrix, PasswordOnlySignInAndAFailedChecksStoresNothing) {
  account.version = "9.0.0";
  serve();
  EXPECT_EQ(authenticate(state(), id, account.password, std::nullopt).error().code(), "unsupportedServer");
  EXPECT_EQ(store->stored(id), std::nullopt);
  account.version = "11.0.0";
  // The list comes back sorted and without the second "b", and the entry seafile-pro turns the
  // edition into pro.
  account.features = {"seafile-pro", "b", "a", "b"};
  serve();
  auto connected = authenticate(state(), id, account.password, std::nullopt);
  ASSERT_TRUE(connected) << connected.error().message();
  EXPECT_EQ(session_status_dto(*connected)["edition"], "pro");
  EXPECT_EQ(session_status_dto(*connected)["features"], Json({"a", "b", "seafile-pro"}));
}

// A 401 counts as a rejected token whichever request meets it: the result is needsCredentials, the
// token is deleted and no session remains.
TEST_F(ConnectMatrix, ATokenRejectedByAnyLaterCheckIsDeleted) {
  for (const char* path : {"/api/v2.1/admin/users/", "/api2/account/info/"}) {
    serve();
    // Needed in each round, because the round before ended with the token deleted.
    store->put(id, account.token);
    server.add_fault("GET", path, {.status = 401, .body = R"({"detail":"Invalid token"})"});
    auto status = connect(state(), id);
    ASSERT_TRUE(status) << path << ": " << status.error().message();
    EXPECT_EQ(session_status_dto(*status)["status"], "needsCredentials") << path;
    EXPECT_EQ(store->stored(id), std::nullopt) << path;
    EXPECT_FALSE(state().session->value) << path;
    server.clear_faults();
  }
}

// Only a clear answer settles the admin question. Another status, even 201 with valid JSON, ends
// in adminProbeFailed, which leaves the token in place because it was not rejected.
TEST_F(ConnectMatrix, AnAdminProbeThatNeitherAcceptsNorRefusesKeepsTheToken) {
  const struct {
    int status;
    std::string body;
    std::string detail;
  } cases[] = {
      {500, R"({"error_msg":"Internal Server Error"})", R"(HTTP 500: {"error_msg":"Internal Server Error"})"},
      {500, "", "HTTP 500: empty"},
      {201, "{}", "HTTP 201: {}"},
  };
  serve();
  // Stored once for all rounds: each later round can reach the probe only because the one before
  // kept the token.
  store->put(id, account.token);
  for (const auto& c : cases) {
    server.add_fault("GET", "/api/v2.1/admin/users/", {.status = c.status, .body = c.body});
    auto refused = connect(state(), id);
    ASSERT_FALSE(refused) << c.detail;
    EXPECT_EQ(refused.error().code(), "adminProbeFailed");
    EXPECT_EQ(refused.error().detail(), c.detail);
    EXPECT_EQ(store->stored(id), account.token);
    EXPECT_FALSE(state().session->value);
    server.clear_faults();
  }
}

// A sign-in answer that holds no readable token ends in unexpectedResponse, whatever its status,
// and leaves both store and session untouched.
TEST_F(ConnectMatrix, ASignInServerAnsweringHtmlOrAnErrorStoresNothing) {
  const struct {
    int status;
    std::string body;
    std::optional<std::string> detail;  // none: the JSON reader's message
  } cases[] = {
      {500, "", "HTTP 500: empty"},
      {502, "<html><body>Bad Gateway</body></html>", "HTTP 502: HTML"},
      {200, "<html><body>Log in</body></html>", std::nullopt},
  };
  serve();
  for (const auto& c : cases) {
    server.add_fault("POST", "/api2/auth-token/", {.status = c.status, .body = c.body});
    auto refused = authenticate(state(), id, account.password, std::nullopt);
    ASSERT_FALSE(refused) << c.status;
    EXPECT_EQ(refused.error().code(), "unexpectedResponse") << c.status;
    if (c.detail) {
      EXPECT_EQ(refused.error().detail(), *c.detail);
    } else {
      const std::string detail = refused.error().detail().value_or("");
      EXPECT_NE(detail.find("line 1 column 1"), std::string::npos) << detail;
    }
    EXPECT_EQ(store->stored(id), std::nullopt);
    EXPECT_FALSE(state().session->value);
    server.clear_faults();
  }
}

// The password travels in the body: a redirect may pass it on only to the
// origin it was meant for.
TEST_F(ConnectMatrix, TheSignInFollowsRedirectsOnlyWithinItsOrigin) {
  serve();
  test::FakeSeafile elsewhere;
  // The other server knows the same account, so its empty request list shows that the password was
  // never sent there, not that it was refused.
  test::serve_admin_account(elsewhere, account);
  server.route("POST", "/api2/auth-token/", [&](const httplib::Request&, httplib::Response& response) {
    // 307 obliges a client that follows it to repeat the same method and body, which here would
    // hand the password on.
    response.status = 307;
    response.set_header("Location", elsewhere.base_url() + "api2/auth-token/");
  });
  auto refused = authenticate(state(), id, account.password, std::nullopt);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "network");
  EXPECT_TRUE(elsewhere.requests().empty());
  EXPECT_EQ(store->stored(id), std::nullopt);

  // A Location without scheme and host stays within the origin, so this redirect is followed.
  server.route("POST", "/api2/auth-token/", [](const httplib::Request&, httplib::Response& response) {
    response.status = 307;
    response.set_header("Location", "/api2/auth-token/moved/");
  });
  server.route("POST", "/api2/auth-token/moved/", [&](const httplib::Request& request, httplib::Response& response) {
    // Hands out the token only if the password arrived with the repeated request; a redirect that
    // lost the body would end in 400.
    if (request.get_param_value("password") != account.password) return void(response.status = 400);
    response.set_content(R"({"token":")" + account.token + R"("})", "application/json");
  });
  server.clear_requests();
  auto connected = authenticate(state(), id, account.password, std::nullopt);
  ASSERT_TRUE(connected) << connected.error().message();
  EXPECT_EQ(session_status_dto(*connected)["status"], "connected");
  // Request 0 is the original sign-in, request 1 the redirected one.
  const auto moved = server.requests().at(1);
  EXPECT_EQ(moved.method, "POST");
  EXPECT_EQ(moved.path, "/api2/auth-token/moved/");
  EXPECT_EQ(moved.body, "username=admin%40example.org&password=correct+horse");
  EXPECT_EQ(store->stored(id), account.token);
}

TEST_F(ConnectMatrix, AServerThatNeverAnswersEndsTheConnectAndKeepsTheSession) {
  testing::SilentServer silent;
  auto created = create_profile(state(), ProfileInput{"Silent", silent.base_url(), account.username, {}});
  ASSERT_TRUE(created) << created.error().message();
  auto profile = load_profile(*state().db, *Uuid::parse((*created)["id"].get<std::string>()));
  ASSERT_TRUE(profile) << profile.error().message();
  // Stands for a session opened earlier; its profile id is how the test recognises it after the
  // failed attempt.
  const Uuid previous = *Uuid::parse(id);
  // establish_session is given the session value by reference, so the test holds the session mutex
  // itself for as long as it touches that value.
  std::lock_guard session(state().session->mutex);
  state().session->value = ActiveSession{.client = {}, .server = {}, .profile_id = previous};

  SessionClientLimits limits;
  limits.http = api::HttpLimits{.total = 1500ms};
  const auto started = std::chrono::steady_clock::now();
  auto timed_out = establish_session(state(), state().session->value, *profile, "token", std::nullopt, limits);
  ASSERT_FALSE(timed_out);
  EXPECT_EQ(timed_out.error().code(), "network");
  // The limit is 1.5 s for the whole request; 10 s leaves room for a slow machine and still
  // catches a connect that hangs.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  ASSERT_TRUE(state().session->value);
  EXPECT_EQ(state().session->value->profile_id, previous);
}

}  // namespace
}  // namespace tarvane
