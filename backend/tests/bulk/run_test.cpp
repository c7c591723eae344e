// The execution of a plan: one request per step in plan order, the audit as
// it is written, progress, the run guard, the run's lock that another
// program's start respects, and the database failures that end a run.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "bulk/audit.hpp"
#include "bulk/run.hpp"
#include "bulk_fixture.hpp"
#include "db/database.hpp"

namespace tarvane::bulk_test {
namespace {

using namespace std::chrono_literals;
using bulk::BulkStep;

// The messages of one progress channel, each with the number of step rows
// already recorded when it was sent.
class RecordingSink : public ChannelSink {
 public:
  // Without a counter, recorded_at_send stays empty and only the messages are kept.
  explicit RecordingSink(std::function<std::int64_t()> recorded = nullptr) : recorded_(std::move(recorded)) {}
  // The counter runs inside send, on the sender's own thread, so it sees the database as it was
  // when the message left. It is called with mutex_ held and must not send to the same sink, since
  // the mutex is not recursive.
  bool send(std::uint64_t, std::string message) override {
    std::lock_guard lock(mutex_);
    messages.push_back(Json::parse(message));
    if (recorded_) recorded_at_send.push_back(recorded_());
    return false;  // as a page that is gone: the run carries on
  }
  std::vector<Json> messages;
  // When a counter is given, entry i belongs to messages[i].
  std::vector<std::int64_t> recorded_at_send;

 private:
  std::mutex mutex_;
  std::function<std::int64_t()> recorded_;
};

// These two build the expected messages in full, so a renamed event or key in the reporter fails
// the comparisons below.
Json advance(std::uint32_t done) { return Json{{"event", "advance"}, {"data", {{"done", done}}}}; }
Json phase(std::uint32_t total) {
  return Json{{"event", "phase"}, {"data", {{"key", "bulk.executing"}, {"total", total}}}};
}

class BulkRun : public BulkFixture {
 protected:
  // Gives one line per request in the server's order: method, target and, if there is one, the
  // body after a blank. Comparing the whole list also catches extra, missing and reordered
  // requests.
  std::vector<std::string> wire() {
    std::vector<std::string> out;
    for (const auto& request : server.requests()) {
      out.push_back(request.method + " " + request.target + (request.body.empty() ? "" : " " + request.body));
    }
    return out;
  }

  // Counts the steps that have left the pending state, whether done or failed. For an id that no
  // run has, such as the 0 used before a run is known, the count is 0.
  std::int64_t recorded_steps(std::int64_t run_id) {
    return count_of("SELECT COUNT(*) FROM bulk_steps WHERE status <> 'pending' AND run_id = " + std::to_string(run_id));
  }

  // The warnings and previews are left at their defaults, as the tests that use this helper need
  // just the kind, the target and the steps.
  bulk::BulkPlan plan_of(std::vector<BulkStep> steps, std::string target = test::leaver_email) {
    return bulk::BulkPlan{.kind = bulk::BulkKind::offboarding,
                          .target_email = std::move(target),
                          .target_label = "Erik Nagy",
                          .steps = std::move(steps)};
  }

  // Used by the tests that call run_bulk_plan directly. The framework creates a new fixture object
  // per test, so each test gets another id.
  Uuid profile = *Uuid::random();
};

// Runs a planned offboarding from end to end and compares four views of it: the requests sent, the
// result returned, the rows stored and the server's own state afterwards.
TEST_F(BulkRun, OneRequestPerStepInPlanOrderAndTheAuditHoldsThePlan) {
  connect();
  const Json plan = offboarding_plan("bence.toth@example.com");
  // An assertion, because the code below indexes the steps up to 8.
  ASSERT_EQ(plan["steps"].size(), 9u);
  // Drops what was requested so far, so that wire() holds the requests of the run alone.
  server.clear_requests();
  auto result = execute(plan);
  ASSERT_TRUE(result) << result.error().message();

  const std::string leaver = "Erik.Nagy%40example.com";
  // The link kind picks the endpoint, share-links or upload-links. The address is percent-encoded
  // in paths and in form bodies alike, so @ appears as %40.
  EXPECT_EQ(wire(), (std::vector<std::string>{
                        "DELETE /api/v2.1/admin/groups/3/members/" + leaver + "/",
                        "DELETE /api/v2.1/admin/groups/4/members/" + leaver + "/",
                        "DELETE /api/v2.1/admin/groups/5/members/" + leaver + "/",
                        "DELETE /api/v2.1/admin/shares/ repo_id=6f1c0a52-41d3-4b7e-9a10-000000000004&path=%2F&"
                        "share_type=user&share_to=" +
                            leaver,
                        "PUT /api/v2.1/admin/libraries/6f1c0a52-41d3-4b7e-9a10-000000000031/ "
                        "owner=bence.toth%40example.com&reshare=true",
                        "DELETE /api/v2.1/admin/share-links/e1a0000000000000000001/",
                        "DELETE /api/v2.1/admin/share-links/e1a0000000000000000002/",
                        "DELETE /api/v2.1/admin/upload-links/e1a0000000000000000003/",
                        "PUT /api/v2.1/admin/users/" + leaver + "/ is_active=False",
                    }));

  // The owner's removal is refused; the run goes on to the end.
  EXPECT_EQ((*result)["status"], "completedWithFailures");
  const std::int64_t run_id = (*result)["runId"];
  const auto rows = stored_steps(run_id);
  ASSERT_EQ(rows.size(), 9u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].seq, static_cast<std::int64_t>(i));
    // The stored step must be equal as a value and, in the next check, also as text, which ties
    // the audit row to the compact form of the step record.
    EXPECT_EQ(Json::parse(rows[i].data), plan["steps"][i]);
    EXPECT_EQ(rows[i].data, plan["steps"][i].dump());
    EXPECT_EQ(rows[i].kind, plan["steps"][i]["kind"]);
    EXPECT_EQ((*result)["steps"][i]["step"], plan["steps"][i]);
    // Step 2, counted from 0, is the removal from group 5, which the server refuses. The six steps
    // after it are still recorded as done.
    EXPECT_EQ(rows[i].status, i == 2 ? "failed" : "done") << i;
    EXPECT_EQ(rows[i].error.has_value(), i == 2);
  }
  EXPECT_EQ(Json::parse(*rows[2].error)["code"], (*result)["steps"][2]["error"]["code"]);
  // The error is stored as the same text that the caller receives, so history can show what the
  // run reported.
  EXPECT_EQ(*rows[2].error, (*result)["steps"][2]["error"].dump());
  EXPECT_TRUE((*result)["steps"][8]["error"].is_null());
  const auto [status, finished] = stored_run(run_id);
  EXPECT_EQ(status, "completedWithFailures");
  EXPECT_TRUE(finished.ends_with("+00:00")) << finished;
  // The last step's effect is checked in the server model itself, so a done status alone does not
  // satisfy the test.
  server.with_model([](test::SeafileModel& model) {
    const auto erik = std::ranges::find_if(model.users, [](const auto& u) { return u.email == test::leaver_email; });
    EXPECT_FALSE(erik->is_active);
  });
}

// Pins the error code for the refusal that the previous test expects at step 2, this time with a
// plan of that single step.
TEST_F(BulkRun, AGroupOwnersRemovalFailsAsTheLastOwnersRemoval) {
  connect();
  auto result = execute(bulk::plan_dto(plan_of({BulkStep{bulk::RemoveFromGroup{5, "Logistics"}}})));
  ASSERT_TRUE(result);
  EXPECT_EQ((*result)["steps"][0]["error"]["code"], "lastOwnerRemoval");
}

TEST_F(BulkRun, StepFailuresAreRecordedAndTheRunGoesOn) {
  connect();
  // Mixes a step refused before any request, because the link kind is Share, with one the server
  // refuses and two identical removals. The leading blank in the target is deliberate and is
  // followed through to the requests and the audit.
  bulk::BulkPlan plan = plan_of(
      {BulkStep{bulk::RevokeLink{"Share", "e1a0000000000000000001", "handover"}}, BulkStep{bulk::AddToGroup{8, "New"}},
       BulkStep{bulk::RemoveFromGroup{4, "Design team"}}, BulkStep{bulk::RemoveFromGroup{4, "Design team"}}},
      " Erik.Nagy@example.com");
  // An onboarding plan carrying any steps runs them as they are.
  plan.kind = bulk::BulkKind::onboarding;
  // Group 8 has to exist, so that the refusal concerns the unknown user and not the group.
  server.with_model([](test::SeafileModel& model) {
    model.groups.push_back(test::SeafileModel::Group{8, "New", "anna.kovacs@example.com", {}, {}});
  });
  auto result = execute(bulk::plan_dto(plan));
  ASSERT_TRUE(result) << result.error().message();
  const Json& steps = (*result)["steps"];
  // The expected message is built by AppError itself, so rewording the error text does not break
  // this test; the code and the detail stay fixed.
  EXPECT_EQ(steps[0]["error"],
            Json::parse(R"({"code":"invalidRequestData","message":)" +
                        Json(AppError::with_text(ErrorCode::invalidRequestData, "Share").message()).dump() +
                        R"(,"detail":"Share"})"));
  // The target goes out with its blank, as the plan holds it.
  EXPECT_EQ(steps[1]["error"]["code"], "memberAddRejected");
  // The server's text is passed on unchanged, and the double blank in it comes from the blank that
  // begins the target.
  EXPECT_EQ(steps[1]["error"]["detail"], "User  Erik.Nagy@example.com not found.");
  // Removing someone who is not a member is taken as done.
  EXPECT_TRUE(steps[2]["error"].is_null());
  EXPECT_TRUE(steps[3]["error"].is_null());
  // Four steps give three requests, as the refused link kind sends nothing. The blank becomes + in
  // the form body but %20 in the path, because the two encodings differ.
  EXPECT_EQ(wire(), (std::vector<std::string>{"POST /api/v2.1/admin/groups/8/members/ email=+Erik.Nagy%40example.com",
                                              "DELETE /api/v2.1/admin/groups/4/members/%20Erik.Nagy%40example.com/",
                                              "DELETE /api/v2.1/admin/groups/4/members/%20Erik.Nagy%40example.com/"}));
  EXPECT_EQ(
      count_of("SELECT COUNT(*) FROM bulk_runs WHERE kind = 'onboarding' AND target_email = ' Erik.Nagy@example.com'"),
      1);

  // Adding a present member is the server's refusal.
  auto again = execute(bulk::plan_dto(plan_of({BulkStep{bulk::AddToGroup{3, "Marketing"}}})));
  // A failed step does not make the command fail: the call succeeds, and the failure is in the
  // step and the run status.
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)["steps"][0]["error"]["code"], "memberAddRejected");
  EXPECT_EQ((*again)["steps"][0]["error"]["detail"], "User Erik.Nagy@example.com is already a group member.");
  EXPECT_EQ((*again)["status"], "completedWithFailures");
}

TEST_F(BulkRun, APlanWithoutStepsIsARunToo) {
  connect();
  RecordingSink sink;
  // The sink lives on the stack, so the shared pointer gets a deleter that does nothing. The sink
  // must outlive the reporter, which declaring it first ensures.
  ProgressReporter progress(Channel(std::shared_ptr<ChannelSink>(&sink, [](ChannelSink*) {}), 1));
  auto result = bulk::run_bulk_plan(
      *state().db, profile, plan_of({}), [](const BulkStep&) -> Status { return {}; }, progress);
  ASSERT_TRUE(result);
  EXPECT_EQ(bulk::run_result_dto(*result),
            Json({{"runId", result->run_id}, {"status", "completed"}, {"steps", Json::array()}}));
  // Even with nothing to do, the page gets the phase and a closing advance, here with 0 of 0, so
  // it can tell that the run ended.
  EXPECT_EQ(sink.messages, (std::vector<Json>{phase(0), advance(0)}));
  EXPECT_EQ(stored_run(result->run_id).first, "completed");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM bulk_runs WHERE profile_id = '" + profile.text() + "'"), 1);
}

TEST_F(BulkRun, ProgressIsThrottledAndFollowsEachRecordedStep) {
  std::atomic<std::int64_t> run_id{0};
  // The lambda reads run_id at each send. It is still 0 when the phase goes out, which gives the
  // first recorded count of 0.
  RecordingSink sink([&] { return recorded_steps(run_id); });
  std::atomic<int> elapsed_ms{0};
  const auto start = std::chrono::steady_clock::now();
  // The reporter takes its time from elapsed_ms instead of the real clock, so the throttling does
  // not depend on how fast the test runs.
  ProgressReporter progress(Channel(std::shared_ptr<ChannelSink>(&sink, [](ChannelSink*) {}), 1),
                            [&] { return start + std::chrono::milliseconds(elapsed_ms.load()); });
  // Steps end 50, 90, 100 and 200 ms after the phase.
  const std::vector<int> ends = {50, 90, 100, 200};
  std::size_t next = 0;
  const auto execute_step = [&](const BulkStep&) -> Status {
    // The run's id is returned only at the end, so the first step looks it up. This works because
    // the run's row is written before any step executes.
    if (run_id == 0) run_id = count_of("SELECT MAX(id) FROM bulk_runs");
    elapsed_ms = ends[next++];
    return {};
  };
  auto result = bulk::run_bulk_plan(
      *state().db, profile, plan_of(std::vector<BulkStep>(4, BulkStep{bulk::Deactivate{}})), execute_step, progress);
  ASSERT_TRUE(result);
  // At 50 ms it is too soon for a message, at 90 ms advance(2) goes out, 100 ms is just 10 ms
  // after that and is skipped, and 200 ms sends advance(4). The closing advance is not throttled,
  // hence the second advance(4).
  EXPECT_EQ(sink.messages, (std::vector<Json>{phase(4), advance(2), advance(4), advance(4)}));
  // Every message after the phase went out once its steps were recorded.
  EXPECT_EQ(sink.recorded_at_send, (std::vector<std::int64_t>{0, 2, 4, 4}));
}

TEST_F(BulkRun, AFailedStepUpdateEndsTheRunWhereItStood) {
  connect();
  // The trigger lets the rows be inserted and refuses just the update of the third step, so the
  // run starts normally and breaks in the middle.
  execute_sql(
      "CREATE TRIGGER refuse_third BEFORE UPDATE ON bulk_steps WHEN NEW.seq = 2 "
      "BEGIN SELECT RAISE(ABORT, 'third step refused'); END;");
  RecordingSink sink;
  // The clock moves on by a second at each call, so throttling holds nothing back and a missing
  // advance can only come from the failed update.
  ProgressReporter progress(Channel(std::shared_ptr<ChannelSink>(&sink, [](ChannelSink*) {}), 1), [n = 0]() mutable {
    return std::chrono::steady_clock::time_point(std::chrono::seconds(++n));
  });
  const bulk::RunnerContext context{server.client(), test::leaver_email, "Erik Nagy"};
  std::vector<BulkStep> steps;
  // The steps aim at groups 13, 14, 15, 13 and 14. Their failures are ordinary step failures,
  // which must not be confused with the database failure that ends the run.
  for (std::int64_t group : {3, 4, 5, 3, 4}) steps.push_back(BulkStep{bulk::AddToGroup{group + 10, "G"}});
  auto result = bulk::run_bulk_plan(
      *state().db, profile, plan_of(steps), [&](const BulkStep& step) { return bulk::execute_step(context, step); },
      progress);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code(), "databaseError");
  EXPECT_EQ(result.error().detail(), "third step refused");
  // The third request had already gone out when its row could not be updated, so there are three
  // requests but two recorded outcomes. Steps four and five are not sent.
  EXPECT_EQ(server.requests().size(), 3u);
  std::vector<std::string> statuses;
  for (const StoredStep& row : stored_steps(1)) statuses.push_back(row.status);
  // A pending row in a run that broke off does not prove that its step was not sent: the third one
  // was.
  EXPECT_EQ(statuses, (std::vector<std::string>{"failed", "failed", "pending", "pending", "pending"}));
  EXPECT_EQ(stored_run(1), (std::pair<std::string, std::string>{"running", ""}));
  // No advance for the step whose row was not written, and no final one.
  EXPECT_EQ(sink.messages, (std::vector<Json>{phase(5), advance(1), advance(2)}));
}

// Another program's start, on its own connection to the same file, leaves a
// run that executes as it is; a run that ended without recording its end
// (its lock gone with it) is closed as interrupted by the next start.
TEST_F(BulkRun, AStartDuringARunLeavesItRunningAndClosesItOnceItsLockIsFree) {
  std::filesystem::path file;
  {
    // The block gives the connection back before the run, which works on the same database.
    auto connection = state().db->lock();
    ASSERT_TRUE(connection);
    file = db::database_file(**connection);
  }
  // Plays the other program: it opens the file anew and returns how many runs it closed. A failure
  // gives -1, which cannot be mistaken for a count.
  const auto start_elsewhere = [&file]() -> std::int64_t {
    auto other = db::open_database(file);
    EXPECT_TRUE(other) << other.error().message();
    if (!other) return -1;
    auto closed = bulk::mark_stale_runs_interrupted(*other);
    EXPECT_TRUE(closed) << closed.error().message();
    return closed ? static_cast<std::int64_t>(*closed) : -1;
  };
  std::vector<std::int64_t> closed_meanwhile;
  ProgressReporter progress{Channel{}};
  auto run = bulk::run_bulk_plan(
      *state().db, profile, plan_of({BulkStep{bulk::Deactivate{}}}),
      [&](const BulkStep&) -> Status {
        // The other start happens while the step executes, so the run's row says running and its
        // lock is held.
        closed_meanwhile.push_back(start_elsewhere());
        return {};
      },
      progress);
  ASSERT_TRUE(run) << run.error().message();
  EXPECT_EQ(closed_meanwhile, std::vector<std::int64_t>{0});
  EXPECT_EQ(stored_run(1).first, "completed");

  // The trigger fires for updates that set finished_at and is still in place when the next start
  // closes the run. Closing a run as interrupted must therefore leave finished_at out of its
  // update, or the trigger would refuse that as well.
  execute_sql(
      "CREATE TRIGGER refuse_end BEFORE UPDATE OF finished_at ON bulk_runs "
      "BEGIN SELECT RAISE(ABORT, 'no end'); END;");
  ProgressReporter cut_progress{Channel{}};
  ASSERT_FALSE(bulk::run_bulk_plan(
      *state().db, profile, plan_of({}), [](const BulkStep&) -> Status { return {}; }, cut_progress));
  EXPECT_EQ(stored_run(2).first, "running");
  // Exactly one run is closed, the cut-off second one; the completed first run keeps its status,
  // as checked below.
  EXPECT_EQ(start_elsewhere(), 1);
  EXPECT_EQ(stored_run(2).first, "interrupted");
  EXPECT_EQ(stored_run(1).first, "completed");
}

TEST_F(BulkRun, AFailedAuditRecordsNothingAndRunsNothing) {
  connect();
  // The first step's row gets in before the second is refused. That both tables are empty
  // afterwards shows that the run and its steps are written in one transaction.
  execute_sql(
      "CREATE TRIGGER refuse_second BEFORE INSERT ON bulk_steps WHEN NEW.seq = 1 "
      "BEGIN SELECT RAISE(ABORT, 'no room'); END;");
  auto result = execute(bulk::plan_dto(plan_of({BulkStep{bulk::Deactivate{}}, BulkStep{bulk::Deactivate{}}})));
  EXPECT_EQ(code_of(result), "databaseError");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM bulk_runs"), 0);
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM bulk_steps"), 0);
  // The audit comes before the first request, so a plan that cannot be recorded changes nothing on
  // the server.
  EXPECT_TRUE(server.requests().empty());
  // The guard is free again.
  execute_sql("DROP TRIGGER refuse_second");
  EXPECT_EQ(code_of(execute(bulk::plan_dto(plan_of({})))), "ok");
}

TEST_F(BulkRun, ASecondRunWhileOneExecutesIsRefused) {
  connect();
  // Holds back the first PUT, which is the deactivation, for 400 ms and so keeps the first run
  // busy while the second is tried. The fault applies once, so the last run in this test is not
  // delayed.
  server.add_fault("PUT", ".*", test::Fault{.delay = 400ms, .times = 1});
  const Json plan = bulk::plan_dto(plan_of({BulkStep{bulk::Deactivate{}}}));
  auto first = std::async(std::launch::async, [&] { return execute(plan); });
  while (count_of("SELECT COUNT(*) FROM bulk_runs") == 0) std::this_thread::sleep_for(5ms);
  // The run's row is already visible, so the first run has the guard by now. This call has to fall
  // within the delay of the fault.
  EXPECT_EQ(code_of(execute(plan)), "bulkAlreadyRunning");
  // History reads go on meanwhile.
  EXPECT_EQ(code_of(call("list_bulk_runs", {{"page", 1}, {"perPage", 10}})), "ok");
  // Waiting for the first run here makes the count below final: the refused attempt left no row of
  // its own.
  ASSERT_TRUE(first.get());
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM bulk_runs"), 1);
  EXPECT_EQ(code_of(execute(plan)), "ok");
}

// There is no connect() here, so the command must fail before the audit is written.
TEST_F(BulkRun, NothingIsWrittenWithoutAConnection) {
  EXPECT_EQ(code_of(execute(bulk::plan_dto(plan_of({BulkStep{bulk::Deactivate{}}})))), "notConnectedToServer");
  EXPECT_EQ(count_of("SELECT COUNT(*) FROM bulk_runs"), 0);
}

// An update that matches no row is not an error for the database, so finish_bulk_run has to report
// the unknown id itself.
TEST_F(BulkRun, FinishingARunThatDoesNotExist) {
  auto connection = state().db->lock();
  ASSERT_TRUE(connection);
  auto finished = bulk::finish_bulk_run(**connection, 99, "completed", now_utc());
  ASSERT_FALSE(finished);
  EXPECT_EQ(finished.error().code(), "internalError");
  EXPECT_EQ(finished.error().detail(), "nincs ilyen bulk-futás: id=99");
}

}  // namespace
}  // namespace tarvane::bulk_test
