// What each account command puts on the wire: method, raw target, form
// pairs in order.

#include "users/users_fixture.hpp"

namespace tarvane::users_test {
namespace {

using WireForm = UsersFixture;

// Runs each command against a server holding one known account and compares the first recorded
// request with the raw text expected, so escaping and the order of form pairs both count.
TEST_F(WireForm, EveryCommandSendsItsRequest) {
  struct Case {
    std::string command;
    Json args;
    std::string method;
    std::string target;
    std::string body;
    // The search then asks whether the page left id matches out.
    std::size_t requests = 1;
  };
  const std::string user = "/api/v2.1/admin/users/a%2Bb%40example.org/";
  // Absent and empty differ: create_user drops a null name but sends an empty one as "name=", and
  // update_user turns a null quota into quota_total=0. create_user sends is_staff even when it
  // isn't given, while update_user sends just the fields it got, down to an empty body. Passwords
  // are not trimmed, so " secret pass " becomes "+secret+pass+".
  const std::vector<Case> cases = {
      {"list_users", {{"page", 2}, {"perPage", 10}}, "GET", "/api/v2.1/admin/users/?page=2&per_page=10", ""},
      {"list_users", {{"page", 0}, {"perPage", 0}}, "GET", "/api/v2.1/admin/users/?page=0&per_page=0", ""},
      {"search_users",
       {{"query", "a+b c"}},
       "GET",
       "/api/v2.1/admin/search-user/?query=a%2Bb+c&page=1&per_page=100",
       "",
       2},
      {"create_user",
       {{"input",
         {{"email", " new@example.org "},
          {"password", "p@ss word!"},
          {"name", "Ann Lee"},
          {"isStaff", true},
          {"quotaTotalMb", 2048}}}},
       "POST",
       "/api/v2.1/admin/users/",
       "email=new%40example.org&password=p%40ss+word%21&is_staff=True&name=Ann+Lee&quota_total=2048"},
      {"create_user",
       {{"input", {{"email", "new@example.org"}, {"password", "long enough"}, {"name", nullptr}}}},
       "POST",
       "/api/v2.1/admin/users/",
       "email=new%40example.org&password=long+enough&is_staff=False"},
      {"create_user",
       {{"input", {{"email", "new@example.org"}, {"password", "long enough"}, {"name", ""}, {"quotaTotalMb", 0}}}},
       "POST",
       "/api/v2.1/admin/users/",
       "email=new%40example.org&password=long+enough&is_staff=False&name=&quota_total=0"},
      {"update_user",
       {{"email", " a+b@example.org "},
        {"input", {{"isStaff", true}, {"quotaTotalMb", nullptr}, {"isActive", false}, {"name", "N"}}}},
       "PUT",
       user,
       "name=N&is_active=False&quota_total=0&is_staff=True"},
      {"update_user",
       {{"email", "a+b@example.org"}, {"input", {{"quotaTotalMb", 1073741824}}}},
       "PUT",
       user,
       "quota_total=1073741824"},
      {"update_user",
       {{"email", "a+b@example.org"}, {"input", {{"name", ""}, {"isActive", false}}}},
       "PUT",
       user,
       "name=&is_active=False"},
      {"update_user", {{"email", "a+b@example.org"}, {"input", Json::object()}}, "PUT", user, ""},
      {"reset_user_password", {{"email", "\ta+b@example.org "}}, "PUT", user + "reset-password/", ""},
      {"set_user_password",
       {{"email", "a+b@example.org"}, {"password", " secret pass "}},
       "PUT",
       user,
       "password=+secret+pass+"},
      {"delete_user", {{"email", " a+b@example.org"}}, "DELETE", user, ""},
  };
  connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.args.dump());
    server.with_model([](test::SeafileModel& model) { model.users = {{.email = "a+b@example.org", .name = "A"}}; });
    // Drops what connect or an earlier case sent, so that the count and front() below concern this
    // command alone.
    server.clear_requests();
    auto result = call(c.command, c.args);
    ASSERT_TRUE(result) << result.error().message();
    // This has to stop the test on a mismatch, because front() on an empty list is undefined. For
    // search_users the second request is counted but its content isn't compared.
    ASSERT_EQ(server.requests().size(), c.requests);
    const test::RecordedRequest sent = server.requests().front();
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.target, c.target);
    EXPECT_EQ(sent.body, c.body);
    EXPECT_EQ(sent.header("Authorization"), "Token test-token");
    // Holds for a PUT with an empty body too, such as reset_user_password.
    if (c.method == "POST" || c.method == "PUT") {
      EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    }
  }
}

// Calls the api functions directly rather than through commands. They take the plain address and
// must do the path encoding themselves.
TEST_F(WireForm, AccountReadsOfOtherAreas) {
  connect();
  add_user({.email = "a+b@example.org"});
  const api::ApiClient client = server.client();
  ASSERT_TRUE(api::admin_list_user_groups(client, "a+b@example.org"));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/users/a%2Bb%40example.org/groups/");
  ASSERT_TRUE(api::admin_list_user_beshared(client, "a+b@example.org"));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/users/a%2Bb%40example.org/beshared-repos/");
  // Only is_active is set, and the fields left out must not appear in the body.
  ASSERT_TRUE(api::admin_update_user(client, "a+b@example.org", {.is_active = false}));
  EXPECT_EQ(server.last_request().body, "is_active=False");
}

}  // namespace
}  // namespace tarvane::users_test
