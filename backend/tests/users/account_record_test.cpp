// Reading the server's account record and the account lists of other areas.

#include "users/users_fixture.hpp"

namespace tarvane::users_test {
namespace {

TEST(AccountRecord, FlagsAndQuotas) {
  struct Case {
    std::string fields;  // after "email"
    std::string code;    // "ok" or the failure's code
    std::string detail_start = "";
    bool is_staff = false;
    std::optional<std::uint64_t> quota_total = 0;
    std::uint64_t quota_usage = 0;
  };
  const std::string variant = "data did not match any variant of untagged enum BoolOrInt";
  const std::vector<Case> cases = {
      {R"("is_staff":1)", "ok", "", true},
      {R"("is_staff":true)", "ok", "", true},
      {R"("is_staff":0)", "ok", "", false},
      {R"("is_staff":false)", "ok", "", false},
      {R"("is_staff":2)", "unexpectedResponse", "logikai mezo varhato, 0 vagy 1 helyett: 2"},
      {R"("is_staff":-1)", "unexpectedResponse", "logikai mezo varhato, 0 vagy 1 helyett: -1"},
      {R"("is_staff":"1")", "unexpectedResponse", variant},
      {R"("is_staff":1.0)", "unexpectedResponse", variant},
      {R"("is_staff":null)", "unexpectedResponse", variant},
      {R"("is_active":18446744073709551615)", "unexpectedResponse", variant},
      {R"("quota_total":-2,"quota_usage":-5)", "ok", "", false, std::nullopt, 0},
      {R"("quota_total":-1,"quota_usage":7)", "ok", "", false, std::nullopt, 7},
      {R"("quota_total":0)", "ok", "", false, 0},
      {R"("quota_total":5000000)", "ok", "", false, 5000000},
      {R"("quota_total":null)", "unexpectedResponse"},
      {R"("quota_usage":null)", "unexpectedResponse"},
      {R"("email":"twice@example.org")", "unexpectedResponse", "duplicate field `email`"},
      {R"("create_time":"yesterday")", "unexpectedResponse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    auto user = api::decode_user(R"({"email":"a@example.org",)" + c.fields + "}");
    if (c.code != "ok") {
      ASSERT_FALSE(user);
      EXPECT_EQ(user.error().code(), c.code);
      EXPECT_TRUE(user.error().detail().value_or("").starts_with(c.detail_start)) << *user.error().detail();
      continue;
    }
    ASSERT_TRUE(user) << user.error().message();
    EXPECT_EQ(user->is_staff, c.is_staff);
    EXPECT_EQ(user->quota_total, c.quota_total);
    EXPECT_EQ(user->quota_usage, c.quota_usage);
  }
}

TEST(AccountRecord, ShapeOfTheReply) {
  auto minimal = api::decode_user(R"({"email":"a@example.org","extra":{"x":[1]}})");
  ASSERT_TRUE(minimal);
  EXPECT_FALSE(minimal->is_active) << "a missing is_active is an inactive account";
  EXPECT_EQ(api::decode_user(R"({"name":"x"})").error().code(), "unexpectedResponse");
  EXPECT_EQ(api::decode_user(" \r\n <html>").error().code(), "responseNotJson");
  EXPECT_EQ(api::decode_user(R"({"email":"a@example.org"} {})").error().code(), "unexpectedResponse");
  EXPECT_TRUE(api::decode_user("{\"email\":\"a@example.org\"} \t\r\n"));

  const Json dto = user_dto(*api::decode_user(
      R"({"email":" A@x ","name":"Ann","contact_email":"c@x","login_id":"ann","is_staff":1,"is_active":true,)"
      R"("quota_usage":10,"quota_total":-2,"role":"guest","create_time":"2024-03-01T10:15:00.5+02:00",)"
      R"("last_login":"","last_access_time":null})"));
  EXPECT_EQ(dto.dump(),
            R"({"email":" A@x ","name":"Ann","contactEmail":"c@x","loginId":"ann","isStaff":true,"isActive":true,)"
            R"("quotaUsage":10,"quotaTotal":null,"role":"guest","createTime":"2024-03-01T08:15:00.500+00:00",)"
            R"("lastLogin":null,"lastAccessTime":null})");
}

TEST(AccountRecord, GroupRoleTexts) {
  EXPECT_EQ(parse_group_role("Owner"), GroupRole::owner);
  EXPECT_EQ(parse_group_role("Admin"), GroupRole::admin);
  EXPECT_EQ(parse_group_role("Member"), GroupRole::member);
  for (const auto& [text, detail] : std::vector<std::pair<std::string, std::string>>{
           {"owner", "\"owner\""}, {" Owner", "\" Owner\""}, {"", "\"\""}, {"a\"b\\c\n", R"("a\"b\\c\n")"}}) {
    auto role = parse_group_role(text);
    ASSERT_FALSE(role) << text;
    EXPECT_EQ(role.error().code(), "unknownServerData");
    EXPECT_EQ(role.error().detail(), detail);
  }
}

using AccountLists = UsersFixture;

TEST_F(AccountLists, GroupsAndSharedLibrariesOfAnAccount) {
  add_user({.email = "ann@example.org"});
  server.with_model([](test::SeafileModel& model) {
    model.groups = {{.id = 7, .name = "Ops", .owner = "ann@example.org"},
                    {.id = 9, .name = "Dev", .owner = "bob@example.org", .members = {"ann@example.org"}}};
    model.libraries = {{.id = "r1", .name = "Docs", .owner = "bob@example.org"}};
    model.shares = {{.repo_id = "r1", .kind = "user", .target = "ann@example.org", .permission = "rw"}};
  });
  const api::ApiClient client = server.client();
  auto groups = api::admin_list_user_groups(client, "ann@example.org");
  ASSERT_TRUE(groups) << groups.error().message();
  ASSERT_EQ(groups->size(), 2u);
  EXPECT_EQ((*groups)[0].id, 7);
  EXPECT_EQ((*groups)[0].role, GroupRole::owner);
  EXPECT_EQ((*groups)[1].role, GroupRole::member);
  EXPECT_TRUE((*groups)[1].created_at);
  auto shared = api::admin_list_user_beshared(client, "ann@example.org");
  ASSERT_TRUE(shared) << shared.error().message();
  ASSERT_EQ(shared->size(), 1u);
  EXPECT_EQ((*shared)[0].name, "Docs");
  EXPECT_EQ(api::admin_list_user_groups(client, "nobody@example.org").error().code(), "userNotFound");
  EXPECT_EQ(api::admin_list_user_beshared(client, "nobody@example.org").error().code(), "userNotFound");

  struct Case {
    std::string groups_body;
    std::string code;
  };
  for (
      const Case& c : std::vector<Case>{
          {"{}", "ok"},
          {R"({"group_list":null})", "unexpectedResponse"},
          {R"({"group_list":[{"id":1,"owner_email":"o@x","role":"Owner"},{"id":2,"owner_email":"o@x","role":"owner"}]})",
           "unknownServerData"},
          {"  <html></html>", "responseNotJson"},
      }) {
    server.reply("GET", "/api/v2\\.1/admin/users/ann@example\\.org/groups/", 200, c.groups_body);
    auto listed = api::admin_list_user_groups(client, "ann@example.org");
    EXPECT_EQ(listed ? "ok" : std::string(listed.error().code()), c.code) << c.groups_body;
  }
  server.reply("GET", "/api/v2\\.1/admin/users/ann@example\\.org/beshared-repos/", 200, "{}");
  EXPECT_EQ(api::admin_list_user_beshared(client, "ann@example.org").error().code(), "unexpectedResponse");
}

}  // namespace
}  // namespace tarvane::users_test
