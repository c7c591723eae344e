// The sharing map of 5,000 libraries against a server that answers every
// request after 20 ms. Its floor is the page reads one after another plus
// the share reads six at a time: T* = ceil(L/100)·t + ceil(2L/6)·t (34.34 s).
// Reported: wall_s, floor_s, ratio_to_floor (goal: at most 1.05),
// tls_handshakes (goal: at most 7), requests and peak_in_flight.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/active_session.hpp"
#include "commands/share_map.hpp"
#include "support/fake_seafile.hpp"
#include "support/fake_seafile_libraries.hpp"
#include "support/fake_seafile_shares.hpp"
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

// The reads of the listing one after another, the share reads six at a time.
double floor_seconds(int libraries) {
  const int pages = (libraries + 99) / 100;
  const int share_rounds = (2 * libraries + 5) / 6;
  return (pages + share_rounds) * std::chrono::duration<double>(latency).count();
}

void ShareMapAtTwentyMsLatency(benchmark::State& state) {
  const int libraries = static_cast<int>(state.range(0));
  tarvane::test::FakeSeafile server;
  tarvane::test::serve_libraries(server);
  tarvane::test::serve_shares(server);
  server.with_model([&](Model& model) { seed(model, libraries); });
  server.set_latency(latency);
  auto app = tarvane::testing::make_test_app_state(std::make_shared<tarvane::testing::MemorySecretStore>());
  app->state->session->value = tarvane::ActiveSession{.client = server.client(), .server = {}, .profile_id = {}};

  Clock::duration wall{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto map = tarvane::list_share_map(*app->state, tarvane::Channel{});
    wall += Clock::now() - start;
    if (!map || !(*map)["failures"].empty() || (*map)["librariesScanned"] != libraries) {
      state.SkipWithError("the map is not whole");
    }
  }
  const double wall_s = seconds(wall) / static_cast<double>(state.iterations());
  state.counters["wall_s"] = wall_s;
  state.counters["floor_s"] = floor_seconds(libraries);
  state.counters["ratio_to_floor"] = wall_s / floor_seconds(libraries);
  state.counters["tls_handshakes"] = static_cast<double>(server.tls_handshakes());
  state.counters["requests"] = static_cast<double>(server.requests().size());
  state.counters["peak_in_flight"] = static_cast<double>(server.peak_in_flight());
}

BENCHMARK(ShareMapAtTwentyMsLatency)->Arg(5000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
