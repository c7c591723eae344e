// The run log read back: paging, order and counts per profile, and the
// stored steps and errors decoded as far as they decode.

#include <gtest/gtest.h>

#include "bulk/audit.hpp"
#include "bulk_fixture.hpp"
#include "commands/bulk_history.hpp"

namespace tarvane::bulk_test {
namespace {

// Writes audit rows straight into the tables instead of executing plans, so ids, times, statuses
// and even unreadable texts can be chosen freely.
class BulkHistory : public BulkFixture {
 protected:
  void SetUp() override {
    BulkFixture::SetUp();
    connect();
    // Read after `connect()`, because the session holds the profile id only from then on.
    mine = state().session->value->profile_id.text();
  }

  // `finished` goes into the SQL as it stands, so NULL works as the default and a real time must
  // bring its own single quotes. The other texts are quoted here and must not contain a single
  // quote.
  void add_run(std::int64_t id, const std::string& profile, const std::string& started, const std::string& status,
               const std::string& finished = "NULL") {
    execute_sql(
        "INSERT INTO bulk_runs (id, profile_id, kind, target_email, target_label, started_at, finished_at, "
        "status) VALUES (" +
        std::to_string(id) + ", '" + profile + "', 'offboarding', 'a@x.hu', 'Anna', '" + started + "', " + finished +
        ", '" + status + "')");
  }

  // As with `finished` above, `error` is a raw SQL expression, while `data` is quoted here.
  void add_step(std::int64_t run, std::int64_t seq, const std::string& kind, const std::string& data,
                const std::string& status, const std::string& error = "NULL") {
    execute_sql("INSERT INTO bulk_steps (run_id, seq, step_kind, step_data, status, error) VALUES (" +
                std::to_string(run) + ", " + std::to_string(seq) + ", '" + kind + "', '" + data + "', '" + status +
                "', " + error + ")");
  }

  // Also checks that the total stays 4 for whichever page is asked, empty ones included, so it
  // fits only a test that stores four runs for the connected profile.
  std::vector<std::int64_t> listed_ids(std::uint32_t page, std::uint32_t per_page) {
    auto listed = call("list_bulk_runs", {{"page", page}, {"perPage", per_page}});
    EXPECT_TRUE(listed) << listed.error().message();
    std::vector<std::int64_t> ids;
    for (const Json& run : (*listed)["runs"]) ids.push_back(run["id"]);
    EXPECT_EQ((*listed)["totalCount"], 4);
    return ids;
  }

  std::string mine;
  const std::string other = "11111111-1111-4111-8111-111111111111";
};

// The expected order is 4, 2, 3, 1: latest start first, and the higher id first where runs 2 and 4
// start at the same moment. Run 5 is the newest of all but belongs to the other profile, so it is
// missing from both the list and the total.
TEST_F(BulkHistory, RunsOfTheConnectedProfileNewestFirst) {
  add_run(1, mine, "2026-01-01T10:00:00+00:00", "completed", "'2026-01-01T10:01:00+00:00'");
  add_run(2, mine, "2026-01-03T10:00:00+00:00", "interrupted");
  add_run(3, mine, "2026-01-02T10:00:00+00:00", "completedWithFailures", "'2026-01-02T10:00:05.5+00:00'");
  add_run(4, mine, "2026-01-03T10:00:00+00:00", "running");
  add_run(5, other, "2026-02-01T10:00:00+00:00", "completed");
  add_step(3, 0, "deactivate", R"({"kind":"deactivate"})", "done");
  add_step(3, 1, "deactivate", R"({"kind":"deactivate"})", "failed", "'{}'");
  add_step(3, 2, "deactivate", R"({"kind":"deactivate"})", "failed", "'{}'");

  auto listed = call("list_bulk_runs", {{"page", 1}, {"perPage", 2}});
  ASSERT_TRUE(listed) << listed.error().message();
  // Comparing the dumped text also fixes the order of the keys and shows that an unfinished run
  // carries an explicit null.
  EXPECT_EQ(
      listed->dump(),
      R"({"runs":[{"id":4,"kind":"offboarding","targetEmail":"a@x.hu","targetLabel":"Anna",)"
      R"("startedAt":"2026-01-03T10:00:00+00:00","finishedAt":null,"status":"running","stepTotal":0,"stepFailed":0},)"
      R"({"id":2,"kind":"offboarding","targetEmail":"a@x.hu","targetLabel":"Anna",)"
      R"("startedAt":"2026-01-03T10:00:00+00:00","finishedAt":null,"status":"interrupted","stepTotal":0,)"
      R"("stepFailed":0}],"totalCount":4})");
  // Page 2 of size 2 skips runs 4 and 2, so run 3 leads it with its three steps, two of them
  // failed.
  auto second = call("list_bulk_runs", {{"page", 2}, {"perPage", 2}});
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)["runs"][0]["id"], 3);
  EXPECT_EQ((*second)["runs"][0]["finishedAt"], "2026-01-02T10:00:05.5+00:00");
  EXPECT_EQ((*second)["runs"][0]["stepTotal"], 3);
  EXPECT_EQ((*second)["runs"][0]["stepFailed"], 2);

  // Page 0 reads as page 1, a page size of 0 lists nothing, and page 3 starts at offset 4, just
  // past the last run.
  EXPECT_EQ(listed_ids(0, 2), (std::vector<std::int64_t>{4, 2}));
  EXPECT_EQ(listed_ids(1, 0), (std::vector<std::int64_t>{}));
  EXPECT_EQ(listed_ids(3, 2), (std::vector<std::int64_t>{}));
  EXPECT_EQ(listed_ids(4294967295u, 2), (std::vector<std::int64_t>{}));
  EXPECT_EQ(listed_ids(1, 4294967295u), (std::vector<std::int64_t>{4, 2, 3, 1}));
  // The offset is (page - 1) * size, held at the 32-bit maximum: 4294967294 * 2 would not fit, so
  // 4294967295 comes back, whereas (3 - 1) * 7 gives 14.
  EXPECT_EQ(bulk::bulk_runs_offset(4294967295u, 2), 4294967295u);
  EXPECT_EQ(bulk::bulk_runs_offset(3, 7), 14u);

  // Another profile's run is not this profile's to read.
  EXPECT_EQ(call("list_bulk_run_steps", {{"runId", 5}}), Json::array());
  EXPECT_EQ(call("list_bulk_run_steps", {{"runId", -1}}), Json::array());
}

// Each row pairs a step text with an error text, and the two decode independently: one that cannot
// be read spoils neither its partner nor the other rows.
TEST_F(BulkHistory, StepsDecodedAsFarAsTheyDecode) {
  add_run(1, mine, "2026-01-01T10:00:00+00:00", "interrupted");
  // The keys are stored in another order than they come back in, which shows that the step is
  // decoded and written anew, not passed through as text.
  add_step(1, 0, "addToGroup", R"({"groupName":"Ops","groupId":7,"kind":"addToGroup"})", "done");
  add_step(1, 1, "removeFromGroup", R"({"kind":"removeFromGroup","groupId":5,"groupName":"Logistics"})", "failed",
           R"('{"code":"lastOwnerRemoval","message":"m","detail":"d"}')");
  // No step has this kind, so the step reads as null while the kind column is still reported. In
  // the error, the extra key is dropped and the absent detail becomes null.
  add_step(1, 2, "promote", R"({"kind":"promote"})", "failed", R"('{"code":"network","message":"m","x":1}')");
  // Spaces around the error's JSON do no harm, but in the next row text after the closing brace
  // makes the step unreadable.
  add_step(1, 3, "deactivate", "not json", "failed", "' {\"code\":\"network\",\"message\":\"m\",\"detail\":null} '");
  add_step(1, 4, "deactivate", R"({"kind":"deactivate"} trailing)", "failed", "'broken text'");
  add_step(1, 5, "deactivate", R"({"kind":"deactivate"})", "pending");

  auto steps = call("list_bulk_run_steps", {{"runId", 1}});
  ASSERT_TRUE(steps) << steps.error().message();
  EXPECT_EQ((*steps)[0].dump(),
            R"({"seq":0,"step":{"kind":"addToGroup","groupId":7,"groupName":"Ops"},"kind":"addToGroup",)"
            R"("status":"done","error":null})");
  EXPECT_EQ((*steps)[1]["error"], Json::parse(R"({"code":"lastOwnerRemoval","message":"m","detail":"d"})"));
  EXPECT_TRUE((*steps)[2]["step"].is_null());
  EXPECT_EQ((*steps)[2]["kind"], "promote");
  EXPECT_EQ((*steps)[2]["error"].dump(), R"({"code":"network","message":"m","detail":null})");
  EXPECT_TRUE((*steps)[3]["step"].is_null());
  EXPECT_EQ((*steps)[3]["error"]["detail"], nullptr);
  EXPECT_TRUE((*steps)[4]["step"].is_null());
  EXPECT_EQ((*steps)[4]["error"],
            Json::parse(R"({"code":"internalError","message":"broken text","detail":"broken text"})"));
  EXPECT_EQ((*steps)[5]["status"], "pending");
  EXPECT_EQ((*steps)[5]["error"], nullptr);
}

TEST(StoredCommandError, WhatDoesNotReadIsAnInternalErrorCarryingTheText) {
  // Partly readable texts count as unreadable too: a repeated key is refused even when both values
  // agree, and a detail that is present must be a string.
  const std::vector<std::string> unreadable = {
      "",
      "[\"network\",\"m\"]",
      R"({"message":"m"})",
      R"({"code":"network"})",
      R"({"code":"network","code":"network","message":"m"})",
      R"({"code":1,"message":"m"})",
      R"({"code":"network","message":"m","detail":5})",
      R"({"code":"network","message":"m"} x)",
  };
  for (const std::string& text : unreadable) {
    EXPECT_EQ(stored_command_error(text), (CommandError{"internalError", text, text})) << text;
  }
  // Leaving the detail out is allowed and gives an empty optional, unlike the wrongly typed detail
  // above.
  EXPECT_EQ(stored_command_error(R"({"code":"network","message":"m"})"), (CommandError{"network", "m", std::nullopt}));
}

TEST_F(BulkHistory, WithoutAConnectionNothingIsRead) {
  // The fixture has already connected, so the session is emptied here. No run is stored, yet the
  // answer is an error and not an empty list.
  state().session->value.reset();
  EXPECT_EQ(code_of(call("list_bulk_runs", {{"page", 1}, {"perPage", 10}})), "notConnectedToServer");
  EXPECT_EQ(code_of(call("list_bulk_run_steps", {{"runId", 1}})), "notConnectedToServer");
}

TEST_F(BulkHistory, AMalformedStoredColumnIsADatabaseError) {
  // The start time is stored as a blob where text is expected. The one bad row fails the whole
  // listing; it is not skipped.
  execute_sql("INSERT INTO bulk_runs (profile_id, kind, target_email, target_label, started_at, status) VALUES ('" +
              mine + "', 'onboarding', 'a@x.hu', 'A', X'00', 'running')");
  EXPECT_EQ(code_of(call("list_bulk_runs", {{"page", 1}, {"perPage", 10}})), "databaseError");
}

}  // namespace
}  // namespace tarvane::bulk_test
