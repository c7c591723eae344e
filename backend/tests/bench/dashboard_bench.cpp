// The statistics command against one request at 50 ms of server latency: the
// four series run at once, so the command should take little more than one
// request does. Reported as series_over_one_request (goal: at most 1.2).

#include <benchmark/benchmark.h>

#include <chrono>

#include "api/admin_statistics.hpp"
#include "app/active_session.hpp"
#include "commands/dashboard.hpp"
#include "support/fake_seafile.hpp"
#include "support/fake_seafile_dashboard.hpp"
#include "support/test_app_state.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

void DashboardSeriesAgainstOneRequest(benchmark::State& state) {
  tarvane::test::FakeSeafile server;
  tarvane::test::serve_dashboard(server);
  server.with_model([](tarvane::test::SeafileModel& model) { tarvane::test::seed_dashboard(model); });
  server.add_fault("GET", "/api/v2.1/admin/statistics/.*", tarvane::test::Fault{.delay = 50ms});
  auto app = tarvane::testing::make_test_app_state(std::make_shared<tarvane::testing::MemorySecretStore>());
  app->state->session->value = tarvane::ActiveSession{.client = server.client(), .server = {}, .profile_id = {}};
  const tarvane::api::ApiClient client = server.client();
  // Warm: the connections of both clients are open before anything is timed.
  if (!tarvane::dashboard_series(*tarvane::active_client(*app->state), 30)) state.SkipWithError("the series failed");
  if (!tarvane::api::fetch_statistics_series<tarvane::api::StorageRow>(client, 30, tarvane::now_utc)) {
    state.SkipWithError("a request failed");
  }

  Clock::duration one_request{};
  Clock::duration series{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto single = tarvane::api::fetch_statistics_series<tarvane::api::StorageRow>(client, 30, tarvane::now_utc);
    const auto middle = Clock::now();
    auto all = tarvane::dashboard_series(*tarvane::active_client(*app->state), 30);
    const auto end = Clock::now();
    if (!single || !all) state.SkipWithError("a request failed");
    one_request += middle - start;
    series += end - middle;
  }
  const auto ms = [&](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
  };
  state.counters["one_request_ms"] = ms(one_request);
  state.counters["dashboard_series_ms"] = ms(series);
  state.counters["series_over_one_request"] = ms(series) / ms(one_request);
}

BENCHMARK(DashboardSeriesAgainstOneRequest)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
