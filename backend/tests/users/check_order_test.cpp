// Argument checks come before the session, in each command's order, and a
// refused argument never reaches the server.

#include "users/users_fixture.hpp"

namespace tarvane::users_test {
namespace {

using CheckOrder = UsersFixture;

TEST_F(CheckOrder, ArgumentsBeforeSession) {
  struct Case {
    std::string command;
    Json args;
    std::string code;
  };
  const Json huge = 1073741825;
  const std::vector<Case> cases = {
      {"create_user", {{"input", {{"email", "nobody"}, {"password", "p"}, {"quotaTotalMb", huge}}}}, "invalidEmail"},
      {"create_user", {{"input", {{"email", "a@b@c"}, {"password", "p"}}}}, "invalidEmail"},
      {"create_user",
       {{"input", {{"email", " a@example.org "}, {"password", "p"}, {"quotaTotalMb", huge}}}},
       "invalidQuota"},
      {"update_user", {{"email", " \u3000 "}, {"input", {{"quotaTotalMb", huge}}}}, "emptyUsername"},
      {"update_user", {{"email", "a@example.org"}, {"input", {{"quotaTotalMb", huge}}}}, "invalidQuota"},
      {"update_user", {{"email", ".."}, {"input", Json::object()}}, "invalidEmail"},
      {"delete_user", {{"email", "  "}}, "emptyUsername"},
      {"delete_user", {{"email", " . "}}, "invalidEmail"},
      {"reset_user_password", {{"email", ""}}, "emptyUsername"},
      {"set_user_password", {{"email", "\n"}, {"password", ""}}, "emptyUsername"},
      // Accepted arguments: only the missing session stops them.
      {"create_user",
       {{"input", {{"email", "a@example.org"}, {"password", "p"}, {"quotaTotalMb", 1073741824}}}},
       "notConnectedToServer"},
      {"update_user", {{"email", "a@example.org"}, {"input", {{"quotaTotalMb", nullptr}}}}, "notConnectedToServer"},
      {"delete_user", {{"email", "a@example.org"}}, "notConnectedToServer"},
      {"reset_user_password", {{"email", "a@example.org"}}, "notConnectedToServer"},
      {"set_user_password", {{"email", "a@example.org"}, {"password", ""}}, "notConnectedToServer"},
      {"list_users", {{"page", 1}, {"perPage", 25}}, "notConnectedToServer"},
      {"search_users", {{"query", " "}}, "notConnectedToServer"},
  };
  for (const bool connected : {false, true}) {
    if (connected) connect();
    for (const Case& c : cases) {
      if (connected && c.code == "notConnectedToServer") continue;
      SCOPED_TRACE(c.command + " " + c.args.dump() + (connected ? " connected" : ""));
      auto result = call(c.command, c.args);
      EXPECT_EQ(code_of(result), c.code);
      if (!result && c.code == "invalidQuota") {
        EXPECT_EQ(result.error().detail(), std::nullopt);
      }
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CheckOrder, InputRecordsRefuseWrongTypes) {
  struct Case {
    Json input;
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{
           {{{"quotaTotalMb", -1}}, "invalid value: integer `-1`, expected u64"},
           {{{"quotaTotalMb", 1.5}}, "invalid type: floating point `1.5`, expected u64"},
           {{{"isActive", "yes"}}, "invalid type: string \"yes\", expected a boolean"},
           {{{"name", 3}}, "invalid type: integer `3`, expected a string"},
           {Json::array(), "invalid type: sequence, expected struct UserUpdateInput"},
       }) {
    auto read = UserUpdateInput::from_json(c.input);
    ASSERT_FALSE(read) << c.input.dump();
    EXPECT_EQ(read.error(), c.reason);
  }
  EXPECT_EQ(NewUserInput::from_json({{"email", "a@b"}}).error(), "missing field `password`");
  const auto cleared = UserUpdateInput::from_json({{"quotaTotalMb", nullptr}, {"name", nullptr}});
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->quota_total_mb, api::QuotaChange{api::ClearQuota{}});
  EXPECT_EQ(cleared->name, std::nullopt);
  EXPECT_EQ(UserUpdateInput::from_json(Json::object())->quota_total_mb, std::nullopt);
}

}  // namespace
}  // namespace tarvane::users_test
