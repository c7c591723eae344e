// The account commands against the fake server's behaviour: list pages,
// the paged search, quotas, creation, deletion and the two password paths.

#include <fmt/format.h>

#include "users/users_fixture.hpp"

namespace tarvane::users_test {
namespace {

using AccountCommands = UsersFixture;

std::vector<std::string> emails_of(const Json& users) {
  std::vector<std::string> emails;
  for (const Json& user : users) emails.push_back(user["email"]);
  return emails;
}

TEST_F(AccountCommands, ListKeepsOnePageOfRows) {
  connect();
  for (int i = 0; i < 5; ++i) add_user({.email = fmt::format("u{}@example.org", i)});
  for (const auto& [page, expected] :
       std::vector<std::pair<int, std::vector<std::string>>>{{1, {"u0@example.org", "u1@example.org"}},
                                                             {2, {"u2@example.org", "u3@example.org"}},
                                                             {3, {"u4@example.org"}}}) {
    auto listed = call("list_users", {{"page", page}, {"perPage", 2}});
    ASSERT_TRUE(listed) << listed.error().message();
    EXPECT_EQ(emails_of((*listed)["users"]), expected) << "page " << page;
    EXPECT_EQ((*listed)["totalCount"], 5);
    EXPECT_EQ((*listed)["page"], page);
    EXPECT_EQ((*listed)["perPage"], 2);
  }
  server.reply("GET", "/api/v2\\.1/admin/users/", 200, R"({"data":[]})");
  EXPECT_EQ((*call("list_users", {{"page", 9}, {"perPage", 4}}))["totalCount"], 0);
  server.reply("GET", "/api/v2\\.1/admin/users/", 200, R"({"total_count":3})");
  EXPECT_EQ(code_of(call("list_users", {{"page", 1}, {"perPage", 4}})), "unexpectedResponse");
}

TEST_F(AccountCommands, SearchCollectsEveryPage) {
  connect();
  for (int i = 0; i < 230; ++i) add_user({.email = fmt::format("match{:03}@example.org", i)});
  add_user({.email = "other@example.org"});
  auto found = call("search_users", {{"query", "MATCH"}});
  ASSERT_TRUE(found) << found.error().message();
  const auto emails = emails_of(*found);
  ASSERT_EQ(emails.size(), 230u) << "more than the unpaged 20 and no row twice";
  EXPECT_EQ(emails.front(), "match000@example.org");
  EXPECT_EQ(emails.back(), "match229@example.org");
  // Two full pages; the third, where the id matches run out, leaves the last
  // 30 out, and they are read one a page.
  EXPECT_EQ(server.requests().size(), 34u);
  EXPECT_EQ(server.requests()[2].target, "/api/v2.1/admin/search-user/?query=MATCH&page=3&per_page=100");
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/search-user/?query=MATCH&page=231&per_page=1");

  server.clear_requests();
  EXPECT_EQ(*call("search_users", {{"query", " \t "}}), Json::array());
  EXPECT_EQ(*call("search_users", {{"query", ""}}), Json::array());
  EXPECT_TRUE(server.requests().empty()) << "the server refuses a blank query";

  // A server without the paging block that keeps answering full pages is
  // asked at most 50 times, and each account it repeats is kept once.
  Json full = Json::array();
  for (int i = 0; i < 101; ++i) full.push_back({{"email", fmt::format("x{}@example.org", i)}});
  server.reply("GET", "/api/v2\\.1/admin/search-user/", 200, Json{{"user_list", full}}.dump());
  server.clear_requests();
  auto capped = call("search_users", {{"query", "x"}});
  ASSERT_TRUE(capped);
  EXPECT_EQ(capped->size(), 101u);
  EXPECT_EQ(server.requests().size(), 50u);
}

TEST_F(AccountCommands, QuotaInMegabytesAndCleared) {
  connect();
  add_user({.email = "ann@example.org", .quota_total = 1000});
  auto set = call("update_user", {{"email", "ann@example.org"}, {"input", {{"quotaTotalMb", 2048}}}});
  ASSERT_TRUE(set) << set.error().message();
  EXPECT_EQ((*set)["quotaTotal"], 2048000000ull) << "a megabyte is 10^6 bytes";
  auto cleared = call("update_user", {{"email", "ann@example.org"}, {"input", {{"quotaTotalMb", nullptr}}}});
  ASSERT_TRUE(cleared) << cleared.error().message();
  EXPECT_TRUE((*cleared)["quotaTotal"].is_null());
  auto untouched = call("update_user", {{"email", "ann@example.org"}, {"input", {{"isActive", false}}}});
  ASSERT_TRUE(untouched);
  EXPECT_TRUE((*untouched)["quotaTotal"].is_null());
  EXPECT_EQ((*untouched)["isActive"], false);
}

TEST_F(AccountCommands, CreateAndDelete) {
  connect();
  const Json input = {{"email", "new@example.org"}, {"password", "long enough"}, {"name", "New"}, {"quotaTotalMb", 5}};
  auto created = call("create_user", {{"input", input}});
  ASSERT_TRUE(created) << created.error().message();
  EXPECT_EQ((*created)["email"], "new@example.org");
  EXPECT_EQ((*created)["quotaTotal"], 5000000);
  EXPECT_EQ((*created)["isStaff"], false);
  auto again = call("create_user", {{"input", input}});
  EXPECT_EQ(code_of(again), "userAlreadyExists");

  EXPECT_EQ(*call("delete_user", {{"email", "new@example.org"}}), Json(nullptr));
  EXPECT_EQ(code_of(call("delete_user", {{"email", "new@example.org"}})), "userNotFound");
  EXPECT_EQ(code_of(call("update_user", {{"email", "new@example.org"}, {"input", Json::object()}})), "userNotFound");
}

TEST_F(AccountCommands, ResetPasswordReplies) {
  connect();
  add_user({.email = "ann@example.org"});
  EXPECT_EQ(*call("reset_user_password", {{"email", "ann@example.org"}}),
            (Json{{"kind", "newPassword"}, {"password", "Fresh-password-1"}}));
  struct Case {
    std::string body;
    Json result;  // null: a failure with `code`
    std::string code = "ok";
  };
  const std::vector<Case> cases = {
      {R"({"new_password":"","passwd":"second","reset_tip":"sent"})",
       {{"kind", "newPassword"}, {"password", "second"}}},
      {R"({"new_password":" ","reset_tip":"sent"})", {{"kind", "newPassword"}, {"password", " "}}},
      {R"({"reset_tip":"A link was sent."})", {{"kind", "emailedLink"}, {"tip", "A link was sent."}}},
      {R"({"reset_tip":""})", nullptr, "passwordNotReturned"},
      {R"({"new_password":null})", nullptr, "passwordNotReturned"},
      {"{}", nullptr, "passwordNotReturned"},
      {R"({"passwd":"a","passwd":"b"})", nullptr, "unexpectedResponse"},
      {"not json", nullptr, "unexpectedResponse"},
      {"\n<html></html>", nullptr, "responseNotJson"},
  };
  for (const Case& c : cases) {
    server.reply("PUT", "/api/v2\\.1/admin/users/ann@example\\.org/reset-password/", 200, c.body);
    auto result = call("reset_user_password", {{"email", "ann@example.org"}});
    EXPECT_EQ(code_of(result), c.code) << c.body;
    if (result) {
      EXPECT_EQ(*result, c.result) << c.body;
    }
  }
}

TEST_F(AccountCommands, SetPasswordRefusals) {
  connect();
  add_user({.email = "ann@example.org"});
  EXPECT_EQ(*call("set_user_password", {{"email", "ann@example.org"}, {"password", "long enough"}}), Json(nullptr));
  EXPECT_EQ(server.with_model([](test::SeafileModel& model) { return model.users[0].password; }), "long enough");
  auto refused = call("set_user_password", {{"email", "ann@example.org"}, {"password", "short"}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "weakPassword");
  EXPECT_EQ(refused.error().detail(), "Password is too short.");
  for (const auto& [body, detail] :
       std::vector<std::pair<std::string, std::string>>{{"", "empty"},
                                                        {"<html>no</html>", "HTML"},
                                                        {R"({"error_msg":""})", R"({"error_msg":""})"},
                                                        {R"({"error_msg":null})", R"({"error_msg":null})"}}) {
    server.reply("PUT", "/api/v2\\.1/admin/users/ann@example\\.org/", 400, body);
    auto result = call("set_user_password", {{"email", "ann@example.org"}, {"password", "x"}});
    ASSERT_FALSE(result) << body;
    EXPECT_EQ(result.error().code(), "weakPassword");
    EXPECT_EQ(result.error().detail(), detail);
  }
}

}  // namespace
}  // namespace tarvane::users_test
