/*
 * Runs setup_app on data directories in three conditions: not there yet, holding a database with
 * unfinished runs, and blocked by a file of that name. The tests then look at the database through
 * the lock of the returned state, at the log lines or at the error code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/logging.hpp"
#include "db/database.hpp"
#include "lib.hpp"

namespace tarvane {
namespace {

namespace fs = std::filesystem;

// The process id and a counter keep parallel processes and several tests in one process apart. The
// constructor only clears the path and does not create it, so a test decides whether the directory
// exists.
struct TempDir {
  TempDir()
      : path(fs::temp_directory_path() /
             ("tarvane-setup-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
    fs::remove_all(path);
  }
  ~TempDir() { fs::remove_all(path); }
  static inline int counter = 0;
  fs::path path;
};

// Returns status and finished_at in order of insertion, with NULL written as an empty string. A
// failing step ends the loop just as the last row does.
std::vector<std::pair<std::string, std::string>> runs(db::Connection& connection) {
  std::vector<std::pair<std::string, std::string>> rows;
  auto statement = connection.prepare("SELECT status, coalesce(finished_at, '') FROM bulk_runs ORDER BY id");
  EXPECT_TRUE(statement) << statement.error().message();
  if (!statement) return rows;
  while (statement->step().value_or(false)) rows.emplace_back(*statement->text(0), *statement->text(1));
  return rows;
}

TEST(Setup, CreatesTheDataDirectoryAndTheDatabase) {
  TempDir temp;
  const fs::path data_dir = temp.path / "nested" / "ro.tarvane-hub.admin";
  auto state = setup_app(data_dir);
  ASSERT_TRUE(state.has_value()) << state.error().message();
  EXPECT_TRUE(fs::exists(data_dir / "tarvane-admin.db"));
  auto guard = (*state)->db->lock();
  ASSERT_TRUE(guard.has_value());
  auto statement = (*guard)->prepare("SELECT count(*) FROM refinery_schema_history");
  ASSERT_TRUE(statement);
  ASSERT_EQ(statement->step(), true);
  // The history table has one row for each applied migration, so this number changes when a
  // migration is added.
  EXPECT_EQ(statement->integer(0), 5);
  EXPECT_FALSE((*state)->session->value.has_value());
  EXPECT_FALSE((*state)->nas->value.has_value());
}

TEST(Setup, ClosesRunsThatAnEarlierProcessLeftRunning) {
  TempDir temp;
  {
    // The comma operator creates the directory first and then yields the path. The connection
    // closes at the end of this block, before setup_app opens the same file.
    auto connection = db::open_database((fs::create_directories(temp.path), temp.path / "tarvane-admin.db"));
    ASSERT_TRUE(connection.has_value());
    for (const char* status : {"running", "completed", "running"}) {
      ASSERT_TRUE(
          connection
              ->execute(
                  std::string(
                      "INSERT INTO bulk_runs (profile_id, kind, target_email, target_label, status, started_at) VALUES "
                      "('11111111-1111-4111-8111-111111111111', 'offboarding', 'a@b.c', 'A', '") +
                  status + "', '2026-01-01T00:00:00Z')")
              .has_value());
    }
  }
  // Capturing starts before the logger is installed, so the lines setup_app writes end up in
  // output.
  testing::internal::CaptureStdout();
  log::install(log::Filter::parse_lenient(log::default_filter), false);
  auto state = setup_app(temp.path);
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(state.has_value()) << state.error().message();
  auto guard = (*state)->db->lock();
  ASSERT_TRUE(guard.has_value());
  // Only the status of the running rows changes: finished_at stays NULL, and the completed row is
  // left as it was.
  EXPECT_EQ(runs(**guard), (std::vector<std::pair<std::string, std::string>>{
                               {"interrupted", ""}, {"completed", ""}, {"interrupted", ""}}));
  EXPECT_NE(
      output.find(" INFO tarvane_admin_lib: adatbázis megnyitva path=" + (temp.path / "tarvane-admin.db").string()),
      std::string::npos);
  // Two of the three inserted rows were running, hence stale=2.
  EXPECT_NE(output.find(" INFO tarvane_admin_lib: megszakadt bulk-futások interrupted-re zárva stale=2"),
            std::string::npos);
}

TEST(Setup, AFileWhereTheDirectoryBelongsIsDataDirUnavailable) {
  TempDir temp;
  fs::create_directories(temp.path);
  // The temporary stream closes at the end of the statement, so the file is in place before
  // setup_app tries to use its path as a directory.
  std::ofstream(temp.path / "blocker") << "x";
  auto state = setup_app(temp.path / "blocker");
  ASSERT_FALSE(state.has_value());
  EXPECT_EQ(state.error().code(), "dataDirUnavailable");
}

}  // namespace
}  // namespace tarvane
