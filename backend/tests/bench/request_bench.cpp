// N GETs on one client, one after another and from several threads at once.
// The fake server counts TLS handshakes: with connection reuse a sequential
// run needs one, a parallel run at most one per thread.

#include <benchmark/benchmark.h>

#include <thread>

#include "api/request.hpp"
#include "support/fake_seafile.hpp"

namespace {

using tarvane::api::ApiClient;
using tarvane::test::FakeSeafile;

constexpr const char* path = "api/v2.1/admin/users/?page=1&per_page=25";

void send_all(const ApiClient& client, std::int64_t count, benchmark::State& state) {
  for (std::int64_t i = 0; i < count; ++i) {
    if (!tarvane::api::get(client, path)) state.SkipWithError("a request failed");
  }
}

void report(benchmark::State& state, const FakeSeafile& server, std::int64_t requests) {
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["tls_handshakes"] = static_cast<double>(server.tls_handshakes());
  state.SetItemsProcessed(requests);
}

void SequentialGets(benchmark::State& state) {
  FakeSeafile server;
  server.reply("GET", ".*", 200, R"({"data":[],"total_count":0})");
  const ApiClient client = server.client();
  std::int64_t sent = 0;
  for (auto _ : state) {
    send_all(client, state.range(0), state);
    sent += state.range(0);
  }
  report(state, server, sent);
}

void ParallelGets(benchmark::State& state) {
  FakeSeafile server;
  server.reply("GET", ".*", 200, R"({"data":[],"total_count":0})");
  const ApiClient client = server.client();
  const std::int64_t threads = state.range(1);
  std::int64_t sent = 0;
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (std::int64_t t = 0; t < threads; ++t) {
      // Each command works on its own copy; the copies share the client.
      workers.emplace_back([&, copy = client.clone()] { send_all(copy, state.range(0) / threads, state); });
    }
    for (auto& worker : workers) worker.join();
    sent += state.range(0) / threads * threads;
  }
  report(state, server, sent);
}

BENCHMARK(SequentialGets)->Arg(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ParallelGets)->Args({200, 8})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
