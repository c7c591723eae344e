// The sharing map of 5,000 libraries against a server that answers every
// request after 20 ms. Its floor is the page reads one after another plus
// the share reads six at a time: T* = ceil(L/100)·t + ceil(2L/6)·t (34.34 s).
// Reported: wall_s, floor_s, ratio_to_floor (goal: at most 1.05),
// tls_handshakes (goal: at most 7), requests and peak_in_flight.
//
// Then 1,000 libraries against the same server throttled as the real one
// is, scaled down to 600 requests in any 6 seconds: the map must wait out
// whole windows, so its floor is those windows plus T* of the requests
// left for the last one. Reported: wall_s, throttled_floor_s,
// ratio_to_throttled_floor (goal: at most 1.1), failed_reads (goal: 0),
// refused (the 429 answers) and tls_handshakes.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/active_session.hpp"
#include "commands/share_map.hpp"
#include "support/fake_seafile.hpp"
#include "support/fake_seafile_libraries.hpp"
#include "support/fake_seafile_shares.hpp"
#include "support/fake_seafile_throttle.hpp"
#include "support/test_app_state.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Model = tarvane::test::SeafileModel;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds latency = 20ms;

void seed(Model& model, int libraries) {
  model.users = {{.email = "ann@x.hu", .name = "Ann"}, {.email = "bob@x.hu", .name = "Bob"}};
  model.groups = {{.id = 3, .name = "Sales"}};
  for (int i = 0; i < libraries; ++i) {
    const std::string id = "lib-" + std::to_string(i);
    model.libraries.push_back({.id = id, .name = "Library " + std::to_string(i), .owner = "ann@x.hu"});
    model.shares.push_back({id, "user", "bob@x.hu", "rw"});
    if (i % 3 == 0) model.shares.push_back({id, "group", "3", "r"});
  }
}

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

int pages_of(int libraries) { return (libraries + 99) / 100; }

// The reads of the listing one after another, the share reads six at a time.
double floor_seconds(int pages, int share_reads) {
  return (pages + (share_reads + 5) / 6) * std::chrono::duration<double>(latency).count();
}

// Every window the requests fill before the last one, then the share reads
// left for that one, six at a time (the pages all fit the first window).
double throttled_floor_seconds(int libraries, const tarvane::test::ThrottleRule& rule) {
  const int requests = pages_of(libraries) + 2 * libraries;
  const int limit = static_cast<int>(rule.requests);
  const int waited = (requests + limit - 1) / limit - 1;
  return waited * std::chrono::duration<double>(rule.window).count() + floor_seconds(0, requests - waited * limit);
}

struct MapRun {
  double wall_s = 0;
  std::size_t failures = 0;
};

// One map of the server's libraries, timed; skipped when it is not whole.
MapRun run_map(benchmark::State& state, tarvane::test::FakeSeafile& server, int libraries) {
  auto app = tarvane::testing::make_test_app_state(std::make_shared<tarvane::testing::MemorySecretStore>());
  app->state->session->value = tarvane::ActiveSession{.client = server.client(), .server = {}, .profile_id = {}};
  MapRun run;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto map = tarvane::list_share_map(*tarvane::active_client(*app->state), tarvane::Channel{});
    run.wall_s = seconds(Clock::now() - start);
    if (!map || (*map)["librariesScanned"] != libraries) {
      state.SkipWithError("the map is not whole");
      break;
    }
    run.failures = (*map)["failures"].size();
  }
  return run;
}

void serve_seeded(tarvane::test::FakeSeafile& server, int libraries) {
  tarvane::test::serve_libraries(server);
  tarvane::test::serve_shares(server);
  server.with_model([&](Model& model) { seed(model, libraries); });
  server.set_latency(latency);
}

void ShareMapAtTwentyMsLatency(benchmark::State& state) {
  const int libraries = static_cast<int>(state.range(0));
  tarvane::test::FakeSeafile server;
  serve_seeded(server, libraries);
  const MapRun run = run_map(state, server, libraries);
  if (run.failures != 0) state.SkipWithError("a share read failed");
  const double floor = floor_seconds(pages_of(libraries), 2 * libraries);
  state.counters["wall_s"] = run.wall_s;
  state.counters["floor_s"] = floor;
  state.counters["ratio_to_floor"] = run.wall_s / floor;
  state.counters["tls_handshakes"] = static_cast<double>(server.tls_handshakes());
  state.counters["requests"] = static_cast<double>(server.requests().size());
  state.counters["peak_in_flight"] = static_cast<double>(server.peak_in_flight());
}

void ShareMapThrottled(benchmark::State& state) {
  const int libraries = static_cast<int>(state.range(0));
  const tarvane::test::ThrottleRule rule{.requests = 600, .window = std::chrono::seconds(6)};
  tarvane::test::FakeSeafile server;
  serve_seeded(server, libraries);
  const auto throttle = tarvane::test::serve_throttle(server, rule);
  const MapRun run = run_map(state, server, libraries);
  const double floor = throttled_floor_seconds(libraries, rule);
  state.counters["wall_s"] = run.wall_s;
  state.counters["throttled_floor_s"] = floor;
  state.counters["ratio_to_throttled_floor"] = run.wall_s / floor;
  state.counters["failed_reads"] = static_cast<double>(run.failures);
  state.counters["refused"] = static_cast<double>(throttle->refused());
  state.counters["tls_handshakes"] = static_cast<double>(server.tls_handshakes());
}

BENCHMARK(ShareMapAtTwentyMsLatency)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(ShareMapThrottled)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
