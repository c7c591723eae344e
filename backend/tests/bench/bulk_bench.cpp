// What the audit costs a bulk run: the same 1,000 steps against the fake
// server with no added latency, once as a run executes them (the run and its
// steps recorded, each outcome committed before the next step) and once with
// the same server calls and progress and nothing recorded. Reported as
// audit_ms_per_step (goal: under 1 ms).

#include <benchmark/benchmark.h>

#include <chrono>

#include "bulk/run.hpp"
#include "support/fake_seafile.hpp"
#include "support/fake_seafile_groups.hpp"
#include "support/test_app_state.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tarvane;

constexpr int step_count = 1'000;

void BulkAuditPerStep(benchmark::State& state) {
  test::FakeSeafile server;
  test::serve_groups(server);
  // Removing someone who is not a member succeeds at once.
  server.with_model([](test::SeafileModel& model) { model.groups.push_back({3, "Ops", "owner@x.hu", {}, {}}); });
  auto app = testing::make_test_app_state(std::make_shared<testing::MemorySecretStore>());
  const bulk::RunnerContext context{server.client(), "leaver@x.hu", "Leaver"};
  const bulk::BulkPlan plan{.kind = bulk::BulkKind::offboarding,
                            .target_email = context.target_email,
                            .target_label = context.target_label,
                            .steps = std::vector<bulk::BulkStep>(step_count, {bulk::RemoveFromGroup{3, "Ops"}})};
  const auto execute = [&](const bulk::BulkStep& step) { return bulk::execute_step(context, step); };
  const Uuid profile = *Uuid::random();

  // Warm: the connection to the server is open before anything is timed.
  if (!execute(plan.steps.front())) state.SkipWithError("a step failed");

  Clock::duration audited{};
  Clock::duration bare{};
  for (auto _ : state) {
    ProgressReporter audited_progress{Channel{}};
    const auto start = Clock::now();
    auto run = bulk::run_bulk_plan(*app->state->db, profile, plan, execute, audited_progress);
    const auto middle = Clock::now();
    ProgressReporter bare_progress{Channel{}};
    bare_progress.phase("bulk.executing", step_count);
    bool all_done = true;
    for (const bulk::BulkStep& step : plan.steps) {
      all_done = execute(step).has_value() && all_done;
      bare_progress.advance();
    }
    bare_progress.flush();
    const auto end = Clock::now();
    if (!run || run->status != "completed" || !all_done) state.SkipWithError("a step failed");
    audited += middle - start;
    bare += end - middle;
  }
  const auto per_step = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations()) /
           step_count;
  };
  state.counters["with_audit_ms_per_step"] = per_step(audited);
  state.counters["without_audit_ms_per_step"] = per_step(bare);
  state.counters["audit_ms_per_step"] = per_step(audited) - per_step(bare);
}

BENCHMARK(BulkAuditPerStep)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
