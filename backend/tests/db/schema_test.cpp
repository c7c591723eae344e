/*
 * Checks what the migrated schema enforces by itself, and how statements and transactions behave
 * on it. Each test starts from a new database with one profile, one NAS connection and one running
 * bulk run, then tries statements against these rows. Refused statements must leave the rows as
 * they were, because later checks in the same test build on them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/database.hpp"
#include "temp_database.hpp"

namespace tarvane::db {
namespace {

class Schema : public testing::TempDatabase {
 protected:
  void SetUp() override {
    // The directory has to exist before the file in it can be opened, so the base class goes
    // first.
    TempDatabase::SetUp();
    auto opened = open_database(path());
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    connection_.emplace(std::move(*opened));
    // The bulk run names a profile 'gone' that is not in the table and is accepted all the same,
    // so a run does not depend on its profile's row. As the first row of its table it gets id 1,
    // which the tests below use.
    ASSERT_TRUE(db().execute_batch(
        "INSERT INTO profiles (id, name, base_url, username, created_at) VALUES ('p1', 'Main', 'https://a/', 'admin', "
        "'t');"
        "INSERT INTO nas_connection (id, tailscale_host, port, username, remote_path, created_at, updated_at)"
        " VALUES ('00000000-0000-0000-0000-000000000000', 'nas', 5001, 'u', '/', 't', 't');"
        "INSERT INTO bulk_runs (profile_id, kind, target_email, target_label, started_at, status)"
        " VALUES ('gone', 'onboarding', 'a@b', 'A', 't', 'running');"));
  }
  Connection& db() { return *connection_; }
  // Empty until SetUp has opened the file, and db() does not check it. If the opening fails, the
  // fatal assertion in SetUp keeps the test body from running.
  std::optional<Connection> connection_;
};

TEST_F(Schema, RefusesRowsTheConstraintsExclude) {
  // The statements cover NULL ids, a second NAS id, ports outside the range, flags other than 0
  // and 1, unknown kinds and statuses, and a step for run 99, which does not exist. The NULL ids
  // matter because SQLite lets NULL into a text primary key unless the column is declared NOT
  // NULL.
  const char* refused[] = {
      "INSERT INTO profiles (id, name, base_url, username, created_at) VALUES (NULL, 'x', 'https://x/', 'u', 't')",
      "INSERT INTO nas_connection (id, tailscale_host, port, username, remote_path, created_at, updated_at)"
      " VALUES (NULL, 'nas', 5001, 'u', '/', 't', 't')",
      "INSERT INTO nas_connection (id, tailscale_host, port, username, remote_path, created_at, updated_at)"
      " VALUES ('00000000-0000-0000-0000-000000000001', 'nas', 5001, 'u', '/', 't', 't')",
      "UPDATE nas_connection SET port = 0",
      "UPDATE nas_connection SET port = 70000",
      "UPDATE nas_connection SET enabled = 2",
      "UPDATE nas_connection SET show_root_label = 2",
      "UPDATE bulk_runs SET kind = 'migration'",
      "UPDATE bulk_runs SET status = 'failed'",
      "INSERT INTO bulk_steps (run_id, seq, step_kind, step_data, status) VALUES (1, 0, 'k', '{}', 'running')",
      "INSERT INTO bulk_steps (run_id, seq, step_kind, step_data) VALUES (99, 0, 'k', '{}')",
  };
  for (const char* sql : refused) {
    auto result = db().execute(sql);
    ASSERT_FALSE(result.has_value()) << sql;
    EXPECT_EQ(result.error().kind(), ErrorCode::databaseError) << sql;
    // The low byte of an extended code is the primary code, so the mask accepts every sort of
    // constraint: 2067, a UNIQUE failure, becomes 19.
    EXPECT_EQ(db().last_extended_code() & 0xff, SQLITE_CONSTRAINT) << sql;
  }
  // Nearly the same insert as two refused ones, now with run 1 and no status, so it was those
  // values that were refused.
  EXPECT_TRUE(db().execute("INSERT INTO bulk_steps (run_id, seq, step_kind, step_data) VALUES (1, 0, 'k', '{}')"));
  // A run with steps cannot be deleted.
  EXPECT_FALSE(db().execute("DELETE FROM bulk_runs WHERE id = 1"));
}

TEST_F(Schema, ProfileNamesAndEndpointsAreUniqueExactly) {
  // Returns the number of rows inserted or the error of the failed insert, so that each caller
  // judges the outcome itself.
  auto insert = [&](const char* id, const char* name, const char* base_url, const char* username) {
    auto statement =
        db().prepare("INSERT INTO profiles (id, name, base_url, username, created_at) VALUES (?1, ?2, ?3, ?4, 't')");
    EXPECT_TRUE(statement.has_value());
    for (auto [index, value] : {std::pair{1, id}, {2, name}, {3, base_url}, {4, username}}) {
      EXPECT_TRUE(statement->bind(index, std::string_view(value)));
    }
    return statement->run();
  };
  auto same_name = insert("p2", "Main", "https://b/", "admin");
  ASSERT_FALSE(same_name.has_value());
  EXPECT_EQ(same_name.error().detail(), "UNIQUE constraint failed: profiles.name");
  EXPECT_EQ(db().last_extended_code(), SQLITE_CONSTRAINT_UNIQUE);

  auto same_endpoint = insert("p2", "Other", "https://a/", "admin");
  ASSERT_FALSE(same_endpoint.has_value());
  EXPECT_EQ(same_endpoint.error().detail(), "UNIQUE constraint failed: profiles.base_url, profiles.username");

  // Case counts: main and Main are two names, and Admin and admin two users. The base URL repeats
  // here without harm, since only the pair of URL and user must be unique.
  EXPECT_EQ(insert("p2", "main", "https://a/", "Admin").value(), 1u);
}

TEST_F(Schema, ColumnReadersRefuseAnotherStorageClass) {
  // A column type in SQLite is only a preference, so the word stays text in a number column and
  // the reader has to notice it.
  ASSERT_TRUE(db().execute("UPDATE profiles SET stats_range_days = 'thirty'"));
  auto statement = db().prepare("SELECT stats_range_days, disk_capacity_bytes, name FROM profiles WHERE id = ?1");
  ASSERT_TRUE(statement.has_value());
  ASSERT_TRUE(statement->bind(1, std::string_view("p1")));
  ASSERT_EQ(statement->step(), true);

  auto days = statement->integer(0);
  ASSERT_FALSE(days.has_value());
  EXPECT_EQ(days.error().detail(), "Invalid column type Text at index: 0, name: stats_range_days");
  EXPECT_EQ(statement->optional_integer(1).value(), std::nullopt);
  EXPECT_EQ(statement->text(2).value(), "Main");
  // SQLite's own integer reader would turn "Main" into 0; this one gives an error instead.
  EXPECT_FALSE(statement->integer(2).has_value());
}

TEST_F(Schema, UncommittedTransactionRollsBack) {
  {
    // Nothing commits, so the end of the block is what undoes the update and closes the
    // transaction.
    auto transaction = db().begin();
    ASSERT_TRUE(transaction.has_value());
    ASSERT_TRUE(db().execute("UPDATE profiles SET name = 'Changed'"));
  }
  EXPECT_FALSE(db().in_transaction());
  EXPECT_EQ(testing::rows_of(db(), "SELECT name FROM profiles"), (std::vector<std::vector<std::string>>{{"Main"}}));
}

}  // namespace
}  // namespace tarvane::db
