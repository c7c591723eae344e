/*
 * Builds the common ground for bulk command tests: a fake server holding users, groups, libraries,
 * shares and offboarding data, with the bulk commands registered in the command table. Derived
 * tests connect, run a command through `call` or the wrappers here, then read what it left in the
 * run and step tables with plain SQL. Each database helper keeps the handle from `lock()` until it
 * returns, so none should be called by code that still holds one.
 */
#pragma once
// A state connected to the fake server with every area an offboarding
// touches, the bulk commands, and readers of the audit tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulk/plan.hpp"
#include "commands/bulk.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_seafile_bulk.hpp"
#include "support/fake_seafile_groups.hpp"
#include "support/fake_seafile_libraries.hpp"
#include "support/fake_seafile_shares.hpp"
#include "support/fake_seafile_users.hpp"

namespace tarvane::bulk_test {

using test::code_of;

// One row of bulk_steps as stored.
struct StoredStep {
  std::int64_t seq = 0;
  std::string kind;
  std::string data;
  std::string status;
  // Empty when the column is NULL, which differs from a stored empty text.
  std::optional<std::string> error;
};

class BulkFixture : public test::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    register_bulk_commands(table);
    test::serve_users(server);
    test::serve_groups(server);
    test::serve_libraries(server);
    test::serve_shares(server);
    server.with_model([](test::SeafileModel& model) {
      test::seed_libraries(model);
      test::seed_shares(model);
      test::seed_offboarding(model);
    });
  }

  // Runs SQL on the state's database, failing the test when it fails.
  void execute_sql(const std::string& sql) {
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    auto connection = state().db->lock();
    ASSERT_TRUE(connection);
    auto done = (*connection)->execute_batch(sql);
    ASSERT_TRUE(done) << done.error().message();
  }

  // The query must yield a row. The result is -1 when its first column does not read as an
  // integer. EXPECT is used because ASSERT needs a function returning void.
  std::int64_t count_of(const std::string& sql) {
    auto connection = state().db->lock();
    EXPECT_TRUE(connection);
    auto statement = (*connection)->prepare(sql);
    EXPECT_TRUE(statement) << statement.error().message();
    EXPECT_EQ(statement->step(), true);
    return statement->integer(0).value_or(-1);
  }

  std::vector<StoredStep> stored_steps(std::int64_t run_id) {
    std::vector<StoredStep> rows;
    auto connection = state().db->lock();
    EXPECT_TRUE(connection);
    auto statement = (*connection)
                         ->prepare("SELECT seq, step_kind, step_data, status, error FROM bulk_steps WHERE run_id = " +
                                   std::to_string(run_id) + " ORDER BY seq");
    EXPECT_TRUE(statement);
    while (statement->step().value_or(false)) {
      // Columns are read by position, so this order must follow the SELECT; only the error may be
      // NULL.
      rows.push_back(StoredStep{*statement->integer(0), *statement->text(1), *statement->text(2), *statement->text(3),
                                *statement->optional_text(4)});
    }
    return rows;
  }

  // The run's status and finish time ("" for NULL).
  std::pair<std::string, std::string> stored_run(std::int64_t run_id) {
    auto connection = state().db->lock();
    EXPECT_TRUE(connection);
    auto statement =
        (*connection)
            ->prepare("SELECT status, coalesce(finished_at, '') FROM bulk_runs WHERE id = " + std::to_string(run_id));
    EXPECT_TRUE(statement);
    // A missing run gives two empty strings, while an unfinished one gives its status and an empty
    // time.
    if (!statement->step().value_or(false)) return {};
    return {*statement->text(0), *statement->text(1)};
  }

  // The plan for the leaver as plan_offboarding builds it.
  Json offboarding_plan(const Json& new_owner = nullptr) {
    // A null owner plans no transfers, even though reshare is set.
    auto plan =
        call("plan_offboarding",
             {{"email", test::leaver_email}, {"targetLabel", "Erik Nagy"}, {"newOwner", new_owner}, {"reshare", true}});
    EXPECT_TRUE(plan) << plan.error().message();
    return plan ? *plan : Json();
  }

  // The result is returned unchecked, so a test can also expect a refusal.
  Result<Json> execute(const Json& plan) {
    return call("execute_bulk_plan", {{"plan", plan}, {"onProgress", "__CHANNEL__:1"}});
  }
};

}  // namespace tarvane::bulk_test
