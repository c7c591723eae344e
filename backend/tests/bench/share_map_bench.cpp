// The sharing map of 5,000 libraries against a server that answers every
// request after 20 ms. Its floor is the page reads one after another plus
// the share reads six at a time: T* = ceil(L/100)·t + ceil(2L/6)·t (34.34 s).
// Reported: wall_s, floor_s, ratio_to_floor (goal: at most 1.05),
// tls_handshakes (goal: at most 7), requests and peak_in_flight.
//
// T* leaves out the fake server's own work, so in the same run a plain
// libcurl client sends the same requests to the same server: the page reads
// one after another, then the share reads six in flight on reused
// connections, each reply read whole and not decoded. Reported beside:
// plain_client_s, plain_client_tls_handshakes and ratio_to_plain_client
// (goal: at most 1.03).
//
// Then 1,000 libraries against the same server throttled as the real one
// is, scaled down to 600 requests in any 6 seconds: the map must wait out
// whole windows, so its floor is those windows plus T* of the requests
// left for the last one. Reported: wall_s, throttled_floor_s,
// ratio_to_throttled_floor (goal: at most 1.1), failed_reads (goal: 0),
// refused (the 429 answers) and tls_handshakes.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "api/admin_libraries.hpp"
#include "api/admin_shares.hpp"
#include "app/active_session.hpp"
#include "commands/share_map.hpp"
#include "support/fake_seafile.hpp"
#include "support/fake_seafile_libraries.hpp"
#include "support/fake_seafile_shares.hpp"
#include "support/fake_seafile_throttle.hpp"
#include "support/test_app_state.hpp"
#include "support/test_ca.hpp"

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

// The map's page of the library list, and how many share reads it keeps in
// flight.
constexpr int page_size = 100;
constexpr std::size_t plain_in_flight = 6;

int pages_of(int libraries) { return (libraries + page_size - 1) / page_size; }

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

// libcurl alone: a few handles on one multi handle, whose connections stay
// open from one transfer to the next, each reply kept whole in its handle's
// buffer and not looked at.
class PlainClient {
 public:
  explicit PlainClient(std::size_t handles) : multi_(curl_multi_init()), bodies_(handles) {
    for (const char* header : {"Authorization: Token test-token", "Accept: application/json", "Accept-Language: en"}) {
      headers_ = curl_slist_append(headers_, header);
    }
    for (std::size_t slot = 0; slot < handles; ++slot) {
      CURL* curl = curl_easy_init();
      curl_easy_setopt(curl, CURLOPT_CAINFO, tarvane::test::TestCa::shared().ca_file().c_str());
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers_);
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep_body);
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bodies_[slot]);
      curl_easy_setopt(curl, CURLOPT_PRIVATE, slot);
      handles_.push_back(curl);
    }
  }
  ~PlainClient() {
    for (CURL* curl : handles_) curl_easy_cleanup(curl);
    curl_multi_cleanup(multi_);
    curl_slist_free_all(headers_);
  }
  PlainClient(const PlainClient&) = delete;
  PlainClient& operator=(const PlainClient&) = delete;

  // Gets every URL in order, at most `in_flight` at once (no more than the
  // handles), a new one as soon as one ends; answers how many did not come
  // back whole with status 200.
  std::size_t get_all(const std::vector<std::string>& urls, std::size_t in_flight) {
    std::size_t next = 0;
    std::size_t running = 0;
    std::size_t failed = 0;
    const auto start = [&](std::size_t slot) {
      bodies_[slot].clear();
      curl_easy_setopt(handles_[slot], CURLOPT_URL, urls[next++].c_str());
      curl_multi_add_handle(multi_, handles_[slot]);
      ++running;
    };
    for (std::size_t slot = 0; slot < std::min({in_flight, handles_.size(), urls.size()}); ++slot) start(slot);
    while (running > 0) {
      int active = 0;
      curl_multi_perform(multi_, &active);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* curl = message->easy_handle;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (message->data.result != CURLE_OK || status != 200) ++failed;
        std::size_t slot = 0;
        curl_easy_getinfo(curl, CURLINFO_PRIVATE, reinterpret_cast<char**>(&slot));
        curl_multi_remove_handle(multi_, curl);
        --running;
        if (next < urls.size()) start(slot);
      }
      if (running > 0) curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    return failed;
  }

 private:
  static std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
  }

  CURLM* multi_;
  curl_slist* headers_ = nullptr;
  std::vector<std::string> bodies_;
  std::vector<CURL*> handles_;
};

struct PlainRun {
  double wall_s = 0;
  std::size_t failed = 0;
};

// The map's requests: every page of the listing, then the user and the group
// shares of each library in library order.
PlainRun run_plain_client(const tarvane::test::FakeSeafile& server, int libraries) {
  std::vector<std::string> pages;
  for (int page = 1; page <= pages_of(libraries); ++page) {
    pages.push_back(server.base_url() + std::string(tarvane::api::libraries_prefix) + "?page=" + std::to_string(page) +
                    "&per_page=" + std::to_string(page_size));
  }
  std::vector<std::string> shares;
  for (int i = 0; i < libraries; ++i) {
    for (const char* kind : {"user", "group"}) {
      shares.push_back(server.base_url() + tarvane::api::shares_query_path("lib-" + std::to_string(i), kind));
    }
  }
  PlainClient client(plain_in_flight);
  PlainRun run;
  const auto start = Clock::now();
  run.failed = client.get_all(pages, 1) + client.get_all(shares, plain_in_flight);
  run.wall_s = seconds(Clock::now() - start);
  return run;
}

// The request targets as they came, in an order both runs share.
std::vector<std::string> sorted_targets(const tarvane::test::FakeSeafile& server) {
  std::vector<std::string> targets;
  for (const auto& request : server.requests()) targets.push_back(request.target);
  std::ranges::sort(targets);
  return targets;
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

  const std::vector<std::string> map_targets = sorted_targets(server);
  const std::size_t map_handshakes = server.tls_handshakes();
  server.clear_requests();
  const PlainRun plain = run_plain_client(server, libraries);
  if (plain.failed != 0) state.SkipWithError("a read of the plain client failed");
  if (sorted_targets(server) != map_targets) state.SkipWithError("the plain client sent other requests than the map");
  state.counters["plain_client_s"] = plain.wall_s;
  state.counters["plain_client_tls_handshakes"] = static_cast<double>(server.tls_handshakes() - map_handshakes);
  state.counters["ratio_to_plain_client"] = run.wall_s / plain.wall_s;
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
