// The four dashboard commands through the command table: the shape of their
// results, the range check before any request, and the range stored with the
// connected profile.

#include <gtest/gtest.h>

#include "app/active_session.hpp"
#include "commands/dashboard.hpp"
#include "commands/profiles.hpp"
#include "core/uuid.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_seafile_dashboard.hpp"

namespace tarvane {
namespace {

using test::code_of;

// Gives the keys in the order the object holds them. The tests compare against lists that are not
// alphabetical, so the JSON type has to keep insertion order for them to pass.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Runs the commands through the table with a seeded fake server behind them. A test chooses its
// own connection: none, the plain `connect()`, or a session tied to a stored profile.
class DashboardCommands : public test::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    register_dashboard_commands(table);
    // The profile commands are needed as well, to create the stored profile and to read its range
    // back through the list.
    register_profile_commands(table);
    test::serve_dashboard(server);
    server.with_model([](test::SeafileModel& model) {
      test::seed_dashboard(model);
      // Two users, one of them inactive, give the overview its counts of 2 and 1.
      model.users = {{"ann@x.hu", "Ann"}, {.email = "bob@x.hu", .name = "Bob", .is_active = false}};
    });
  }

  // Connects to the fake server as a stored profile.
  std::string connect_stored_profile() {
    auto profile = call("create_profile",
                        {{"input", {{"name", "Office"}, {"baseUrl", server.base_url()}, {"username", "admin@x.hu"}}}});
    // The helper returns a value, and the ASSERT macros work in void functions only.
    EXPECT_TRUE(profile);
    const std::string id = (*profile)["id"];
    const Uuid profile_id = *Uuid::parse(id);
    // The session is put in place directly, without a sign-in. That leaves the server's request
    // list empty, which the range test relies on.
    state().session->value = ActiveSession{.client = server.client(), .server = {}, .profile_id = profile_id};
    return id;
  }

  // Reads the column itself, past any mapping done by the profile list, so a test can tell what
  // was stored from what is shown. The database lock is held until the function returns, hence not
  // while a command runs.
  std::int64_t stored_range(const std::string& id) {
    auto connection = state().db->lock();
    auto statement = (*connection)->prepare("SELECT stats_range_days FROM profiles WHERE id = ?1");
    EXPECT_TRUE(statement->bind(1, std::string_view(id)));
    EXPECT_EQ(statement->step(), true);
    return *statement->integer(0);
  }

  // The range as a client of the command sees it. An unknown id gives null, which equals no number
  // and so fails the caller's comparison.
  Json listed_range(const std::string& id) {
    const auto profiles = call("list_profiles", Json::object());
    for (const Json& profile : *profiles) {
      if (profile["id"] == id) return profile["statsRangeDays"];
    }
    return nullptr;
  }
};

TEST_F(DashboardCommands, WithoutAConnectionEveryCommandFailsAndSendsNothing) {
  // The arguments are well formed, so the missing connection is the one reason left for each
  // refusal.
  for (const auto& [name, args] : std::vector<std::pair<std::string, Json>>{{"dashboard_overview", Json::object()},
                                                                            {"dashboard_series", {{"rangeDays", 7}}},
                                                                            {"set_profile_stats_range", {{"days", 7}}},
                                                                            {"dashboard_devices", {{"page", 1}}}}) {
    EXPECT_EQ(code_of(call(name, args)), "notConnectedToServer") << name;
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DashboardCommands, TheOverviewHandsOnEveryFigureInTableOrder) {
  connect();
  auto overview = call("dashboard_overview", Json::object());
  ASSERT_TRUE(overview);
  EXPECT_EQ(keys_of(*overview),
            (std::vector<std::string>{"usersCount", "activeUsersCount", "reposCount", "totalFilesCount", "groupsCount",
                                      "totalStorage", "totalDevicesCount", "currentConnectedDevicesCount", "isPro",
                                      "withLicense", "licenseExpiration", "licenseMaxusers", "licenseTo"}));
  EXPECT_EQ((*overview)["usersCount"], 2);
  EXPECT_EQ((*overview)["activeUsersCount"], 1);
  // The same figure appears as the last storage point of the series, since both come from the
  // seeded model.
  EXPECT_EQ((*overview)["totalStorage"], 256'400'000'000u);
  EXPECT_EQ((*overview)["totalDevicesCount"], 30);
  EXPECT_EQ((*overview)["licenseTo"], "Head Office Ltd");

  // An absent count is null, never 0.
  server.reply("GET", "/api/v2.1/admin/sysinfo/", 200, R"({"users_count": 0, "groups_count": null})");
  overview = call("dashboard_overview", Json::object());
  EXPECT_EQ((*overview)["usersCount"], 0);
  EXPECT_TRUE((*overview)["groupsCount"].is_null());
  EXPECT_TRUE((*overview)["licenseMaxusers"].is_null());
  // Flags differ from counts: an absent one becomes false and not null.
  EXPECT_EQ((*overview)["isPro"], false);
}

TEST_F(DashboardCommands, TheSeriesCarryPointsOrTheirWholeFailure) {
  connect();
  // Three series get their own reply: a refusal, an empty list and one sparse row. Storage is left
  // to the fake server, which shows that the outcomes do not affect one another.
  server.add_fault(
      "GET", "/api/v2.1/admin/statistics/active-users/",
      {.status = 404, .body = R"({"error_msg": "Events not enabled."})", .content_type = "application/json"});
  server.add_fault("GET", "/api/v2.1/admin/statistics/file-operations/",
                   {.status = 200, .body = "[]", .content_type = "application/json"});
  server.add_fault("GET", "/api/v2.1/admin/statistics/system-traffic/",
                   {.status = 200,
                    .body = R"([{"datetime": "2024-05-01", "web-file-upload": 5}])",
                    .content_type = "application/json"});
  auto series = call("dashboard_series", {{"rangeDays", 7}});
  ASSERT_TRUE(series);
  EXPECT_EQ(keys_of(*series), (std::vector<std::string>{"storage", "activeUsers", "fileOperations", "traffic"}));
  for (const auto& [key, outcome] : series->items()) {
    // Both keys are present whatever happened, and the unused one is null. A caller can therefore
    // test `error` without first asking whether it exists.
    EXPECT_EQ(keys_of(outcome), (std::vector<std::string>{"data", "error"})) << key;
  }
  const Json& failed = (*series)["activeUsers"];
  EXPECT_TRUE(failed["data"].is_null());
  EXPECT_EQ(keys_of(failed["error"]), (std::vector<std::string>{"code", "message", "detail"}));
  EXPECT_EQ(failed["error"]["code"], "unexpectedResponse");
  // The server's own words survive in the detail although the command as a whole succeeds.
  EXPECT_EQ(failed["error"]["detail"], R"(HTTP 404: {"error_msg": "Events not enabled."})");
  EXPECT_NE(failed["error"]["message"], "");
  // No points is an empty array with a null error, not a null `data`.
  EXPECT_EQ((*series)["fileOperations"], (Json{{"data", Json::array()}, {"error", nullptr}}));
  // Comparing the dumped text fixes the key order too. The row sends a single counter, so the
  // other five must be filled in with 0.
  EXPECT_EQ((*series)["traffic"]["data"][0].dump(),
            R"({"datetime":"2024-05-01","webUp":5,"webDown":0,"syncUp":0,"syncDown":0,"linkUp":0,"linkDown":0})");
  const Json& storage = (*series)["storage"]["data"];
  // Seven days back plus the end day make 8 rows, so index 7 is the newest.
  ASSERT_EQ(storage.size(), 8u);
  EXPECT_EQ(keys_of(storage[0]), (std::vector<std::string>{"datetime", "totalStorage"}));
  EXPECT_EQ(storage[7]["totalStorage"], 256'400'000'000u);
}

TEST_F(DashboardCommands, ARangeTheServerCannotReadIsRefusedBeforeAnyRequest) {
  connect();
  // The value still fits a u32, so the argument is read and the refusal comes from the range check
  // as an ordinary command error.
  auto refused = call("dashboard_series", {{"rangeDays", 4294967295u}});
  EXPECT_EQ(code_of(refused), "invalidRequestData");
  EXPECT_EQ(refused.error().detail(), "rangeDays");
  EXPECT_TRUE(server.requests().empty());
  // These fail earlier, while the arguments are read: a negative number, a fraction, a string, and
  // 4294967296, one more than a u32 holds. They are therefore checked with `refusal_of` and not by
  // error code.
  for (const Json& days : {Json(-1), Json(7.5), Json("7"), Json(4294967296u)}) {
    EXPECT_NE(refusal_of("dashboard_series", {{"rangeDays", days}}), "") << days;
  }
  EXPECT_NE(refusal_of("dashboard_devices", {{"page", -1}}), "");
  // Checked again at the end, so that none of the refused arguments led to a request either.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(DashboardCommands, TheRangeIsStoredWithTheConnectedProfile) {
  const std::string id = connect_stored_profile();
  // A new profile starts with a range of 30, the same value the list falls back to later.
  EXPECT_EQ(stored_range(id), 30);
  // Success carries no data: the result is a JSON null.
  ASSERT_EQ(call("set_profile_stats_range", {{"days", 90}}), Json(nullptr));
  EXPECT_EQ(stored_range(id), 90);
  EXPECT_EQ(listed_range(id), 90);
  // Any value is stored as given; the profile list reads the unknown one as the default.
  ASSERT_TRUE(call("set_profile_stats_range", {{"days", 0}}));
  // The two readings part here: the column holds 0 while the list reports 30.
  EXPECT_EQ(stored_range(id), 0);
  EXPECT_EQ(listed_range(id), 30);
  EXPECT_TRUE(server.requests().empty());

  // The session still names the profile after its row is gone. The lock is a temporary that ends
  // with this statement, so the next command can take the database.
  ASSERT_TRUE((*state().db->lock())->execute("DELETE FROM profiles"));
  auto gone = call("set_profile_stats_range", {{"days", 7}});
  EXPECT_EQ(code_of(gone), "profileNotFound");
  // The detail carries the id, which tells the caller which profile was missing.
  EXPECT_EQ(gone.error().detail(), id);
}

TEST_F(DashboardCommands, DevicesComeAPageAtATime) {
  connect();
  auto first = call("dashboard_devices", {{"page", 1}});
  ASSERT_TRUE(first);
  EXPECT_EQ(keys_of(*first), (std::vector<std::string>{"devices", "hasNextPage", "currentPage"}));
  EXPECT_EQ((*first)["devices"].size(), 25u);
  // The paging values sit beside the devices here and not in a block of their own as in the
  // server's reply.
  EXPECT_EQ((*first)["hasNextPage"], true);
  EXPECT_EQ(
      (*first)["devices"][6].dump(),
      R"({"deviceName":"device-7","platform":"linux","clientVersion":"9.0.0","user":"user1@example.org",)"
      R"("userName":"User 1","lastAccessed":"2024-05-07T10:11:12+01:00","lastLoginIp":"","isDesktopClient":true})");
  // Without a paging block the page is the one asked for.
  server.reply("GET", "/api/v2.1/admin/devices/", 200, R"({"devices": []})");
  // With no paging block the command falls back to the requested page 5 and claims no further
  // page.
  EXPECT_EQ(call("dashboard_devices", {{"page", 5}}),
            (Json{{"devices", Json::array()}, {"hasNextPage", false}, {"currentPage", 5}}));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/devices/?page=5&per_page=25");
}

}  // namespace
}  // namespace tarvane
