/*
 * Runs the schema migrations against real SQLite files and checks the tables, the history rows and
 * the errors they leave. Some tests go through open_database, which migrates as it opens; others
 * take a plain connection and hand run_migrations a chosen set, so that a file can stop at an
 * older version or meet a broken step. The history table refinery_schema_history is the state that
 * links the runs: its versions, names and checksums are held against the given set, and a mismatch
 * fails the run. Tests that tamper with it therefore let a full run create it first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/embedded_migrations.hpp"
#include "db/migrations.hpp"
#include "temp_database.hpp"

namespace tarvane::db {
namespace {

using testing::rows_of;

class Migrations : public testing::TempDatabase {
 protected:
  // Returns a connection to a fully migrated file. The check is an EXPECT because the fatal ASSERT
  // macros work only in functions that return nothing.
  Connection open() {
    auto connection = open_database(path());
    EXPECT_TRUE(connection.has_value()) << connection.error().message();
    return std::move(*connection);
  }
  // A bare connection, for editing a file behind the program's back.
  Connection raw() {
    // No migration runs here, so the test decides which ones apply and when. sqlite3_open creates
    // the file if it does not exist yet.
    sqlite3* handle = nullptr;
    EXPECT_EQ(sqlite3_open(path().c_str(), &handle), SQLITE_OK);
    return Connection(handle);
  }
  // The leading migrations, for bringing a file to an older version: first(3) leaves versions 4
  // and 5 to a later run. The count must not exceed the number of embedded migrations, as the end
  // of the range is not checked.
  std::vector<EmbeddedMigration> first(std::size_t count) {
    auto all = embedded_migrations();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
  }
};

// The text of a migration is part of its checksum, so a change of line ends alone would make files
// that are already migrated differ from the built-in set.
TEST(EmbeddedMigrations, AreTheFiveFilesWithCrlfLineEnds) {
  const auto migrations = embedded_migrations();
  ASSERT_EQ(migrations.size(), 5u);
  const char* names[] = {"profiles", "profile_dashboard", "nas_connection", "nas_show_root_label", "bulk_audit"};
  for (std::size_t i = 0; i < migrations.size(); ++i) {
    // Versions count up from 1 without gaps, and other tests rely on it: index 4 of the list is
    // version 5.
    EXPECT_EQ(migrations[i].version, static_cast<int>(i + 1));
    EXPECT_EQ(migrations[i].name, names[i]);
    const auto sql = migrations[i].sql;
    ASSERT_FALSE(sql.empty());
    // Visits each LF in turn. The test for at > 0 comes first, so an LF as the very first byte
    // fails instead of reading before the text.
    for (std::size_t at = sql.find('\n'); at != std::string_view::npos; at = sql.find('\n', at + 1)) {
      ASSERT_TRUE(at > 0 && sql[at - 1] == '\r') << names[i] << " has a bare LF at byte " << at;
    }
  }
}

TEST(MigrationChecksum, HashesNameVersionAndTextWithSeparators) {
  // The same bytes as the last SipHash vector: "profiles", FF, 1 as LE int32, the text, FF.
  EXPECT_EQ(migration_checksum("profiles", 1, "SELECT 1;"), 9616623531852889379ULL);
}

TEST_F(Migrations, FirstOpenCreatesTheFileAndRecordsAllFive) {
  ASSERT_FALSE(std::filesystem::exists(path()));
  auto connection = open();
  EXPECT_TRUE(std::filesystem::exists(path()));

  const auto history =
      rows_of(connection, "SELECT version, name, applied_on, checksum FROM refinery_schema_history ORDER BY version");
  ASSERT_EQ(history.size(), 5u);
  // The fraction of a second is optional, has at most nine digits and does not end in 0: .5Z
  // matches, .50Z does not, and a whole second has no dot.
  const std::regex utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{0,8}[1-9])?Z)");
  const auto migrations = embedded_migrations();
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(history[i][0], std::to_string(i + 1));
    EXPECT_EQ(history[i][1], migrations[i].name);
    EXPECT_TRUE(std::regex_match(history[i][2], utc)) << history[i][2];
    // Checksums are compared as unsigned decimal text. A value such as 9616623531852889379 is
    // above 9223372036854775807, the largest integer SQLite can hold.
    EXPECT_EQ(history[i][3],
              std::to_string(migration_checksum(migrations[i].name, migrations[i].version, migrations[i].sql)));
  }
  // SQLite keeps this setting per connection and normally starts with it off, so the 1 shows that
  // the opening turns it on.
  EXPECT_EQ(rows_of(connection, "PRAGMA foreign_keys"), (std::vector<std::vector<std::string>>{{"1"}}));
  // The journal and its syncing are SQLite's defaults: a rollback journal
  // deleted after each commit, every commit synced in full.
  EXPECT_EQ(rows_of(connection, "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"delete"}}));
  EXPECT_EQ(rows_of(connection, "PRAGMA synchronous"), (std::vector<std::vector<std::string>>{{"2"}}));
  // sqlite_sequence is SQLite's own table, which it creates once a table uses AUTOINCREMENT.
  EXPECT_EQ(rows_of(connection, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (std::vector<std::vector<std::string>>{{"bulk_runs"},
                                                   {"bulk_steps"},
                                                   {"nas_connection"},
                                                   {"profiles"},
                                                   {"refinery_schema_history"},
                                                   {"sqlite_sequence"}}));
}

TEST_F(Migrations, ReopeningAnUpToDateFileChangesNothing) {
  std::vector<std::vector<std::string>> before;
  {
    auto connection = open();
    // All columns are compared, applied_on included, so a migration applied a second time would
    // show up by its new time.
    before = rows_of(connection, "SELECT * FROM refinery_schema_history ORDER BY version");
  }
  auto connection = open();
  EXPECT_EQ(rows_of(connection, "SELECT * FROM refinery_schema_history ORDER BY version"), before);
}

TEST_F(Migrations, HandEditedHistoryFailsTheOpening) {
  // Each edit is paired with the full text of its error. The same "missing" wording covers a
  // version the program does not have (6) and a gap in the history below later versions (3).
  // 4294967297 is 2^32 + 1 and would pass for version 1 if it were cut to 32 bits. The checksum of
  // twenty nines is all digits but larger than 2^64 - 1.
  const struct {
    const char* edit;
    const char* detail;
  } cases[] = {
      {"UPDATE refinery_schema_history SET checksum = '1' WHERE version = 3",
       "applied migration V3__nas_connection is different than filesystem one V3__nas_connection"},
      {"UPDATE refinery_schema_history SET name = 'renamed' WHERE version = 2",
       "applied migration V2__renamed is different than filesystem one V2__profile_dashboard"},
      {"INSERT INTO refinery_schema_history VALUES (6, 'newer', '2030-01-01T00:00:00Z', '1')",
       "migration V6__newer is missing from the filesystem"},
      {"DELETE FROM refinery_schema_history WHERE version = 3",
       "migration V3__nas_connection is missing from the filesystem"},
      {"UPDATE refinery_schema_history SET applied_on = 'yesterday' WHERE version = 2",
       "history row V2__profile_dashboard has an applied_on that is not an RFC 3339 time"},
      {"UPDATE refinery_schema_history SET checksum = '-5' WHERE version = 4",
       "history row V4__nas_show_root_label has a checksum that is not an unsigned decimal number"},
      {"UPDATE refinery_schema_history SET checksum = '99999999999999999999' WHERE version = 4",
       "history row V4__nas_show_root_label has a checksum that is not an unsigned decimal number"},
      {"UPDATE refinery_schema_history SET version = 4294967297 WHERE version = 5",
       "history row with version 4294967297 is out of range"},
      {"UPDATE refinery_schema_history SET name = NULL WHERE version = 1",
       "`error getting applied migrations`, `Invalid column type Null at index: 1, name: name`"},
  };
  for (const auto& c : cases) {
    // Every case starts from a new file, so the edits do not add up.
    std::filesystem::remove(path());
    open();
    ASSERT_TRUE(raw().execute_batch(c.edit)) << c.edit;
    auto reopened = open_database(path());
    ASSERT_FALSE(reopened.has_value()) << c.edit;
    EXPECT_EQ(reopened.error().kind(), ErrorCode::migrationError) << c.edit;
    EXPECT_EQ(reopened.error().detail(), c.detail) << c.edit;
  }
}

TEST_F(Migrations, ChangedOrMissingBuiltInMigrationIsRefused) {
  open();
  auto connection = raw();

  auto changed = first(5);
  // An SQL comment leaves the schema as it was but changes the text and with it the checksum,
  // which is enough for a refusal.
  const std::string edited = std::string(changed[4].sql) + "-- edited\r\n";
  changed[4].sql = edited;
  auto divergent = run_migrations(connection, changed);
  ASSERT_FALSE(divergent.has_value());
  EXPECT_EQ(divergent.error().detail(),
            "applied migration V5__bulk_audit is different than filesystem one V5__bulk_audit");

  // The opposite case: the history reaches version 5 and the set ends at 4, as when an older
  // program meets a newer file.
  auto gone = run_migrations(connection, first(4));
  ASSERT_FALSE(gone.has_value());
  EXPECT_EQ(gone.error().detail(), "migration V5__bulk_audit is missing from the filesystem");
}

TEST_F(Migrations, FailingMigrationLeavesNoTraceAndTheFileCanStartAgain) {
  auto connection = raw();
  auto set = first(3);
  // Its first statement works, its second fails: neither may stay behind.
  set.push_back({4, "broken", "CREATE TABLE leftover (a);\r\nSELECT no_such_function();\r\n"});
  // Versions 1 to 3 are applied in this same run and stay. Each migration stands by itself, so the
  // failure of the fourth undoes only the fourth.
  auto failed = run_migrations(connection, set);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().kind(), ErrorCode::migrationError);
  EXPECT_EQ(failed.error().detail(), "`error applying update`, `no such function: no_such_function`");
  // A transaction left open would take in the statements that follow, and the next run could not
  // start its own.
  EXPECT_FALSE(connection.in_transaction());
  EXPECT_TRUE(rows_of(connection, "SELECT name FROM sqlite_master WHERE name = 'leftover'").empty());
  EXPECT_EQ(rows_of(connection, "SELECT version FROM refinery_schema_history ORDER BY version"),
            (std::vector<std::vector<std::string>>{{"1"}, {"2"}, {"3"}}));

  // This works only because the broken version 4 left no history row; with one, the built-in
  // version 4 would be refused as different.
  ASSERT_TRUE(run_migrations(connection, embedded_migrations()));
  EXPECT_EQ(rows_of(connection, "SELECT count(*) FROM refinery_schema_history"),
            (std::vector<std::vector<std::string>>{{"5"}}));
}

TEST_F(Migrations, RowsFromBeforeALaterMigrationGetItsDefaults) {
  auto connection = raw();
  ASSERT_TRUE(run_migrations(connection, first(1)));
  // Without a column list the values must match the table's columns in number, so these six fit
  // profiles only as version 1 made it.
  ASSERT_TRUE(connection.execute_batch(
      "INSERT INTO profiles VALUES ('p1', 'n', 'https://a/', 'u', '2024-01-01T00:00:00Z', NULL)"));
  // Applies only versions 2 and 3, since version 1 is recorded already. The next row then goes
  // into nas_connection before show_root_label exists.
  ASSERT_TRUE(run_migrations(connection, first(3)));
  ASSERT_TRUE(
      connection.execute_batch("INSERT INTO nas_connection VALUES ('00000000-0000-0000-0000-000000000000', 'nas', "
                               "5001, 'u', '/', 0, 'c', 'u')"));
  ASSERT_TRUE(run_migrations(connection, embedded_migrations()));
  // Neither row was written with these columns, so what is read back comes from the defaults: no
  // capacity, 30 days and a root label that is off.
  EXPECT_EQ(rows_of(connection, "SELECT disk_capacity_bytes, stats_range_days FROM profiles"),
            (std::vector<std::vector<std::string>>{{"NULL", "30"}}));
  EXPECT_EQ(rows_of(connection, "SELECT show_root_label FROM nas_connection"),
            (std::vector<std::vector<std::string>>{{"0"}}));
}

TEST_F(Migrations, UnopenableFileIsADatabaseErrorNamingThePath) {
  std::filesystem::create_directories(path());  // a directory where the file should be
  auto opened = open_database(path());
  ASSERT_FALSE(opened.has_value());
  // The file fails before any migration is reached, hence not the migrationError of the other
  // tests.
  EXPECT_EQ(opened.error().kind(), ErrorCode::databaseError);
  EXPECT_EQ(opened.error().detail(), "unable to open database file: " + path().string());
}

}  // namespace
}  // namespace tarvane::db
