// A run whose process is killed between steps: the rows keep what was
// written, the database stays sound, and the next start closes the run as
// interrupted and can run again; a run whose process lives on is left
// running by a second program started meanwhile. The program's start-up and dispatcher run
// in a process of their own against the standalone fake server.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "bulk/plan.hpp"
#include "commands/bulk_history.hpp"
#include "db/database.hpp"
#include "support/fake_seafile_bulk.hpp"

extern char** environ;

namespace tarvane::bulk_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bulk::BulkStep;

struct Child {
  pid_t pid = -1;
  int output = -1;
};

// Starts `argv` with `extra_env` added; its standard output goes to `log`,
// or to a pipe the caller reads when `log` is empty.
Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, const fs::path& log) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env_text(extra_env);
  for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  Child child;
  int pipe_ends[2] = {-1, -1};
  if (log.empty()) {
    EXPECT_EQ(::pipe(pipe_ends), 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  EXPECT_EQ(posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  if (log.empty()) {
    ::close(pipe_ends[1]);
    child.output = pipe_ends[0];
  }
  return child;
}

int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

std::string read_line(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
  return line;
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Row {
  std::string status;
  std::optional<std::string> error;
  friend bool operator==(const Row&, const Row&) = default;
};

class BulkCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = fs::temp_directory_path() / ("tarvane-bulk-crash-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    fs::create_directories(directory);
    // The fake holds every change 300 ms, so the run can be caught between steps.
    server = spawn({FAKE_SEAFILE, "--libraries", "--shares", "--offboarding", "--change-delay-ms", "300"}, {}, {});
    const std::string port = read_line(server.output);
    const std::string ca = read_line(server.output);
    ASSERT_TRUE(port.starts_with("port=")) << port;
    base_url = "https://127.0.0.1:" + port.substr(5) + "/";
    ca_file = ca.substr(3);
    // The database exists before the run, so this test can read it throughout.
    auto opened = db::open_database(directory / "tarvane-admin.db");
    ASSERT_TRUE(opened) << opened.error().message();
    reader.emplace(std::move(*opened));
  }

  void TearDown() override {
    if (server.pid > 0) {
      ::kill(server.pid, SIGTERM);
      wait_for(server.pid);
      ::close(server.output);
    }
    reader.reset();
    fs::remove_all(directory);
  }

  Child run_driver(const bulk::BulkPlan& plan, const std::string& name) {
    const fs::path plan_file = directory / (name + ".json");
    std::ofstream(plan_file) << bulk::plan_dto(plan).dump();
    return spawn({BULK_RUN_DRIVER, directory.string(), base_url, plan_file.string()},
                 {"SSL_CERT_FILE=" + ca_file, "NO_COLOR=1"}, directory / (name + ".log"));
  }

  std::int64_t scalar(const std::string& sql) {
    auto statement = reader->prepare(sql);
    EXPECT_TRUE(statement) << statement.error().message();
    if (!statement || !statement->step().value_or(false)) return -1;
    return statement->integer(0).value_or(-1);
  }

  std::string text_of(const std::string& sql) {
    auto statement = reader->prepare(sql);
    EXPECT_TRUE(statement) << statement.error().message();
    if (!statement || !statement->step().value_or(false)) return "<no row>";
    auto value = statement->optional_text(0);
    return value && *value ? **value : "NULL";
  }

  std::vector<Row> rows_of(std::int64_t run_id) {
    std::vector<Row> rows;
    auto statement = reader->prepare("SELECT status, error FROM bulk_steps WHERE run_id = " + std::to_string(run_id) +
                                     " ORDER BY seq");
    EXPECT_TRUE(statement);
    while (statement->step().value_or(false)) rows.push_back(Row{*statement->text(0), *statement->optional_text(1)});
    return rows;
  }

  fs::path directory;
  Child server;
  std::string base_url;
  std::string ca_file;
  std::optional<db::Connection> reader;
};

bulk::BulkPlan leaver_plan(std::vector<BulkStep> steps) {
  return bulk::BulkPlan{.kind = bulk::BulkKind::offboarding,
                        .target_email = test::leaver_email,
                        .target_label = "Erik Nagy",
                        .steps = std::move(steps)};
}

TEST_F(BulkCrash, AKilledRunIsClosedAsInterruptedAtTheNextStart) {
  // The second step is refused by the server: its error must survive too.
  const bulk::BulkPlan plan = leaver_plan({
      BulkStep{bulk::RemoveFromGroup{3, "Marketing"}},
      BulkStep{bulk::RemoveFromGroup{5, "Logistics"}},
      BulkStep{bulk::RevokeShare{"6f1c0a52-41d3-4b7e-9a10-000000000004", "Contracts archive"}},
      BulkStep{bulk::RevokeLink{"share", "e1a0000000000000000001", "handover"}},
      BulkStep{bulk::RevokeLink{"upload", "e1a0000000000000000003", "/incoming/"}},
      BulkStep{bulk::Deactivate{}},
  });
  constexpr std::int64_t k = 3;
  Child driver = run_driver(plan, "first");
  const auto limit = std::chrono::steady_clock::now() + 20s;
  std::int64_t recorded = 0;
  while (std::chrono::steady_clock::now() < limit) {
    recorded = scalar("SELECT COUNT(*) FROM bulk_steps WHERE status <> 'pending'");
    if (recorded >= k) break;
    std::this_thread::sleep_for(5ms);
  }
  ::kill(driver.pid, SIGKILL);
  const int killed = wait_for(driver.pid);
  ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << file_text(directory / "first.log");
  ASSERT_EQ(recorded, k);

  // As the killed process left it.
  const std::vector<Row> left = rows_of(1);
  ASSERT_EQ(left.size(), plan.steps.size());
  EXPECT_EQ(left[0], (Row{"done", std::nullopt}));
  EXPECT_EQ(left[1].status, "failed");
  ASSERT_TRUE(left[1].error);
  EXPECT_NE(stored_command_error(*left[1].error).code, "internalError") << *left[1].error;
  EXPECT_EQ(left[2], (Row{"done", std::nullopt}));
  for (std::size_t seq = k; seq < left.size(); ++seq) EXPECT_EQ(left[seq], (Row{"pending", std::nullopt})) << seq;
  EXPECT_EQ(text_of("SELECT status FROM bulk_runs WHERE id = 1"), "running");
  EXPECT_EQ(text_of("PRAGMA integrity_check"), "ok");

  // The next start closes the run and a new run executes.
  Child again = run_driver(leaver_plan({BulkStep{bulk::Deactivate{}}}), "second");
  const int status = wait_for(again.pid);
  const std::string log = file_text(directory / "second.log");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_NE(log.find(" INFO tarvane_admin_lib: megszakadt bulk-futások interrupted-re zárva stale=1"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(R"(result={"runId":2,"status":"completed")"), std::string::npos) << log;

  EXPECT_EQ(text_of("SELECT status FROM bulk_runs WHERE id = 1"), "interrupted");
  EXPECT_EQ(text_of("SELECT finished_at FROM bulk_runs WHERE id = 1"), "NULL");
  EXPECT_EQ(rows_of(1), left);
  EXPECT_EQ(text_of("SELECT status FROM bulk_runs WHERE id = 2"), "completed");
  EXPECT_NE(text_of("SELECT finished_at FROM bulk_runs WHERE id = 2"), "NULL");
  EXPECT_EQ(text_of("PRAGMA integrity_check"), "ok");
}

// A second copy of the program started on the same data directory while
// the first runs (a launcher pressed twice) leaves the first's run as it
// is: it reads "running" while the first, held still meanwhile, is alive,
// and "completed" once the first has ended it. The second records and ends
// its own run beside it.
TEST_F(BulkCrash, ASecondProgramLeavesALiveRunRunning) {
  const bulk::BulkPlan plan = leaver_plan({
      BulkStep{bulk::RemoveFromGroup{3, "Marketing"}},
      BulkStep{bulk::RevokeShare{"6f1c0a52-41d3-4b7e-9a10-000000000004", "Contracts archive"}},
      BulkStep{bulk::RevokeLink{"share", "e1a0000000000000000001", "handover"}},
  });
  Child first = run_driver(plan, "first");
  const auto limit = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < limit &&
         scalar("SELECT COUNT(*) FROM bulk_steps WHERE run_id = 1 AND status <> 'pending'") < 1) {
    std::this_thread::sleep_for(5ms);
  }
  // Stopped, the first stays alive and mid-run for as long as the second
  // takes; it is stopped where it holds no lock of the database, which would
  // keep the second waiting.
  for (;;) {
    ASSERT_EQ(::kill(first.pid, SIGSTOP), 0);
    if (reader->execute_batch("BEGIN EXCLUSIVE; ROLLBACK")) break;
    ASSERT_EQ(::kill(first.pid, SIGCONT), 0);
    std::this_thread::sleep_for(1ms);
  }
  const std::int64_t recorded = scalar("SELECT COUNT(*) FROM bulk_steps WHERE run_id = 1 AND status <> 'pending'");
  ASSERT_GE(recorded, 1);
  ASSERT_LT(recorded, static_cast<std::int64_t>(plan.steps.size()));

  Child second = run_driver(leaver_plan({BulkStep{bulk::Deactivate{}}}), "second");
  const int second_status = wait_for(second.pid);
  const std::string second_log = file_text(directory / "second.log");
  ASSERT_TRUE(WIFEXITED(second_status) && WEXITSTATUS(second_status) == 0) << second_log;
  EXPECT_EQ(second_log.find("megszakadt bulk-futások"), std::string::npos) << second_log;
  EXPECT_NE(second_log.find(R"(result={"runId":2,"status":"completed")"), std::string::npos) << second_log;
  const std::string while_running = text_of("SELECT status FROM bulk_runs WHERE id = 1");
  std::cout << "run 1 after the second program started: " << while_running << "\n";
  EXPECT_EQ(while_running, "running");

  ASSERT_EQ(::kill(first.pid, SIGCONT), 0);
  const int first_status = wait_for(first.pid);
  const std::string first_log = file_text(directory / "first.log");
  ASSERT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) == 0) << first_log;
  const std::string after = text_of("SELECT status FROM bulk_runs WHERE id = 1");
  std::cout << "run 1 after the first program ended it: " << after << "\n";
  EXPECT_EQ(after, "completed");
  EXPECT_NE(text_of("SELECT finished_at FROM bulk_runs WHERE id = 1"), "NULL");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM bulk_steps WHERE run_id = 1 AND status = 'done'"),
            static_cast<std::int64_t>(plan.steps.size()));
  EXPECT_EQ(text_of("SELECT status FROM bulk_runs WHERE id = 2"), "completed");
}

}  // namespace
}  // namespace tarvane::bulk_test
