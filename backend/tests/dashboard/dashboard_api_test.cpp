// The three dashboard reads against the fake server over HTTPS: the targets
// as they go over the wire, the shared reply rule with its two decoding
// flavours, the server records and the lenient storage figure.

#include <gtest/gtest.h>

#include <date/date.h>

#include "api/admin_devices.hpp"
#include "api/admin_statistics.hpp"
#include "api/admin_sysinfo.hpp"
#include "support/fake_seafile.hpp"
#include "support/fake_seafile_dashboard.hpp"

namespace tarvane::api {
namespace {

using namespace std::chrono_literals;

// The 250 ms are there to be dropped: the windows expected below end at 09:30:00 exactly.
const Instant fixed_now = Instant::from(date::sys_days(date::year{2024} / 5 / 8) + 9h + 30min + 250ms);
// Handed to the statistics call in place of the real time, which makes the dates in the targets
// predictable.
const Clock fixed_clock = [] { return fixed_now; };

// Flattens results of different value types to a code and a detail, so that one loop can compare
// them. "ok" stands for success and has no detail.
struct Outcome {
  std::string code;
  std::optional<std::string> detail;
};

template <class T>
Outcome outcome_of(const Result<T>& result) {
  if (result) return {"ok", std::nullopt};
  return {std::string(result.error().code()), result.error().detail()};
}

// Each test gets its own server and client, with the dashboard routes installed and the model
// seeded before the test body runs.
class DashboardApi : public ::testing::Test {
 protected:
  void SetUp() override {
    test::serve_dashboard(server);
    server.with_model([](test::SeafileModel& model) { test::seed_dashboard(model); });
  }

  test::FakeSeafile server;
  // Declared after `server` because members are initialised in that order and this initialiser
  // calls it.
  ApiClient client = server.client();
};

TEST_F(DashboardApi, TargetsGoOverTheWireAsTheServerReadsThem) {
  ASSERT_TRUE(admin_sysinfo(client));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/sysinfo/");
  ASSERT_TRUE(admin_list_devices(client, 2));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/devices/?page=2&per_page=25");

  // Drops the two requests made above, leaving just those of the statistics call to be compared.
  server.clear_requests();
  const StatisticsSeries series = admin_fetch_statistics(client, 7, fixed_clock);
  // The four series are separate results, so each has to be checked before it is read.
  ASSERT_TRUE(series.storage && series.active_users && series.file_operations && series.traffic);
  std::vector<std::string> targets;
  for (const auto& request : server.requests()) targets.push_back(request.target);
  // Sorting makes the comparison independent of the order in which the four requests arrive.
  std::sort(targets.begin(), targets.end());
  // Seven days back from 8 May is 1 May, with the same time of day. The space is sent as `%20`
  // while the colons stay as they are.
  const std::string query = "?start=2024-05-01%2009:30:00&end=2024-05-08%2009:30:00";
  EXPECT_EQ(targets, (std::vector<std::string>{"/api/v2.1/admin/statistics/active-users/" + query,
                                               "/api/v2.1/admin/statistics/file-operations/" + query,
                                               "/api/v2.1/admin/statistics/system-traffic/" + query,
                                               "/api/v2.1/admin/statistics/total-storage/" + query}));
  // One row per day from the start date to the end date.
  EXPECT_EQ(series.storage->size(), 8u);
  EXPECT_EQ(series.storage->front().datetime, "2024-05-01T00:00:00+01:00");
}

TEST_F(DashboardApi, TheWindowIsWholeSecondsAndRefusesAStartBeforeYearOne) {
  // Zero days is a valid range whose start and end coincide.
  auto zero = statistics_window(0, fixed_now);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->start, "2024-05-08 09:30:00");
  EXPECT_EQ(zero->end, "2024-05-08 09:30:00");
  // The path is still unescaped at this stage; its spaces turn into `%20` on the way to the wire.
  EXPECT_EQ(statistics_query_path("p/", *zero), "p/?start=2024-05-08 09:30:00&end=2024-05-08 09:30:00");
  // 2024-05-08 is 739013 days after 0001-01-01.
  auto earliest = statistics_window(739013, fixed_now);
  ASSERT_TRUE(earliest);
  EXPECT_EQ(earliest->start, "0001-01-01 09:30:00");
  // One day more than 739013 would fall in year 0. The second value is the largest u32, which must
  // be refused by the same check and not wrap round to a plausible date.
  for (std::uint32_t days : {739014u, 4294967295u}) {
    auto refused = statistics_window(days, fixed_now);
    ASSERT_FALSE(refused) << days;
    EXPECT_EQ(refused.error().code(), "invalidRequestData");
    EXPECT_EQ(refused.error().detail(), "rangeDays");
  }
}

// One server fault and what the calls make of it. Two codes are needed because a 200 that holds no
// JSON gives `processingError` for the overview and `responseNotJson` for the other calls.
struct StatusCase {
  std::string name;
  test::Fault fault;
  std::string overview;  // code of the overview call
  std::string others;    // code of the statistics and devices calls
  std::optional<std::string> detail;
};

TEST_F(DashboardApi, EveryCallFollowsTheOneReplyRule) {
  // Builds a fault with a JSON content type; the remaining cases set the fields of the fault
  // directly.
  const auto json = [](int status, std::string body) {
    return test::Fault{.status = status, .body = std::move(body), .content_type = "application/json"};
  };
  // A body that breaks off counts as a network failure even under a 401, so the status alone does
  // not decide. For other refused statuses the detail holds the status and the trimmed JSON body,
  // or just the word HTML or empty.
  const std::vector<StatusCase> cases = {
      {"401 cut short", {.status = 401, .body = R"({"detail":)", .cut_off = true}, "network", "network", std::nullopt},
      {"401", json(401, R"({"detail":"Invalid token."})"), "invalidCredentials", "invalidCredentials", std::nullopt},
      {"403 JSON", json(403, R"( {"error_msg": "Permission denied."} )"), "unexpectedResponse", "unexpectedResponse",
       R"(HTTP 403: {"error_msg": "Permission denied."})"},
      {"404 HTML",
       {.status = 404, .body = "<!DOCTYPE html><html>Not Found</html>"},
       "unexpectedResponse",
       "unexpectedResponse",
       "HTTP 404: HTML"},
      {"500 empty", {.status = 500, .body = ""}, "unexpectedResponse", "unexpectedResponse", "HTTP 500: empty"},
      {"200 HTML",
       {.status = 200, .body = "\n\n  <html><body>Login</body></html>"},
       "processingError",
       "responseNotJson",
       std::nullopt},
  };
  for (const StatusCase& c : cases) {
    // Faults outlive a single request, so those of the previous case are removed before the next
    // is added.
    server.clear_faults();
    // The pattern matches the sysinfo, devices and statistics paths alike, which lets one fault
    // serve all the calls.
    server.add_fault("GET", "/api/v2.1/admin/.*", c.fault);
    const Outcome overview = outcome_of(admin_sysinfo(client));
    EXPECT_EQ(overview.code, c.overview) << c.name;
    // The detail is compared just where the table gives one for the overview. A network failure or
    // a decoding failure has a detail of its own that is not pinned here.
    if (c.overview != "processingError" && c.overview != "network") {
      EXPECT_EQ(overview.detail, c.detail) << c.name;
    }
    const StatisticsSeries series = admin_fetch_statistics(client, 7, fixed_clock);
    // The device list and the four series must agree on code and detail, as they share one
    // decoding flavour.
    for (const Outcome& other :
         {outcome_of(admin_list_devices(client, 1)), outcome_of(series.storage), outcome_of(series.active_users),
          outcome_of(series.file_operations), outcome_of(series.traffic)}) {
      EXPECT_EQ(other.code, c.others) << c.name;
      if (c.others != "network") {
        EXPECT_EQ(other.detail, c.detail) << c.name;
      }
    }
  }
}

TEST_F(DashboardApi, AnyTwoHundredStatusIsReadLikeTwoHundred) {
  for (int status : {201, 203, 299}) {
    server.clear_faults();
    server.add_fault("GET", "/api/v2.1/admin/sysinfo/",
                     {.status = status, .body = R"({"users_count": 3})", .content_type = "application/json"});
    server.add_fault("GET", "/api/v2.1/admin/devices/",
                     {.status = status, .body = R"({"devices": []})", .content_type = "application/json"});
    // An empty array is a valid series, so the traffic result below counts as a success.
    server.add_fault("GET", "/api/v2.1/admin/statistics/.*",
                     {.status = status, .body = "[]", .content_type = "application/json"});
    EXPECT_EQ(admin_sysinfo(client)->users_count, 3u) << status;
    EXPECT_TRUE(admin_list_devices(client, 1)) << status;
    EXPECT_TRUE(admin_fetch_statistics(client, 7, fixed_clock).traffic) << status;
  }
  // A 204 carries no body: each call then reads an empty body, which is a
  // decoding failure of its own kind and not an unexpected status.
  server.clear_faults();
  server.add_fault("GET", "/api/v2.1/admin/.*", {.status = 204});
  EXPECT_EQ(admin_sysinfo(client).error().code(), "processingError");
  auto devices = admin_list_devices(client, 1);
  EXPECT_EQ(devices.error().code(), "unexpectedResponse");
  // A detail starting with "HTTP" would mean the status had been refused; its absence shows that
  // the empty body was the fault.
  EXPECT_FALSE(devices.error().detail()->starts_with("HTTP"));
}

TEST_F(DashboardApi, OneFailingSeriesLeavesTheOtherThreeIntact) {
  // The fault names one path, so the storage and traffic requests still get the server's normal
  // rows.
  server.add_fault("GET", "/api/v2.1/admin/statistics/file-operations/", {.status = 500});
  server.add_fault("GET", "/api/v2.1/admin/statistics/active-users/",
                   {.status = 200, .body = "[]", .content_type = "application/json"});
  const StatisticsSeries series = admin_fetch_statistics(client, 30, fixed_clock);
  EXPECT_EQ(outcome_of(series.file_operations).detail, "HTTP 500: empty");
  // Both ends of the range count: 30 days back gives 31 rows.
  EXPECT_EQ(series.storage->size(), 31u);
  // An empty array is a success with no points, to be told apart from the failed series.
  EXPECT_EQ(series.active_users->size(), 0u);
  EXPECT_EQ(series.traffic->size(), 31u);
}

// Each `serve_dashboard` call below replaces the behaviour set before it; switches that are not
// named return to their defaults, which is why the series can be read again in the last setup.
TEST_F(DashboardApi, CurrentServerBehaviourReadsThrough) {
  // No events service: every series is a 404 with the server's words.
  test::serve_dashboard(server, {.events_enabled = false});
  EXPECT_EQ(outcome_of(admin_fetch_statistics(client, 7, fixed_clock).traffic).detail,
            R"(HTTP 404: {"error_msg":"Events not enabled."})");
  // An administrator role without the right.
  test::serve_dashboard(server, {.can_view_statistics = false});
  EXPECT_EQ(outcome_of(admin_sysinfo(client)).detail, R"(HTTP 403: {"error_msg":"Permission denied."})");
  // Older servers: no "modified", and a storage figure with a fraction.
  test::serve_dashboard(server, {.sends_modified = false, .storage_with_fraction = true});
  const StatisticsSeries series = admin_fetch_statistics(client, 7, fixed_clock);
  // An absent count of modified files reads as 0, so older replies need no separate handling.
  EXPECT_EQ(series.file_operations->front().modified, 0u);
  // The figure arrives with a fraction and is read as a whole number of the same size.
  EXPECT_EQ(series.storage->back().total_storage, 256'400'000'000u);
  // Page 0 is the server's own failure.
  EXPECT_EQ(outcome_of(admin_list_devices(client, 0)).detail, "HTTP 500: HTML");
}

TEST_F(DashboardApi, DevicesArePagedByTheServer) {
  // The seed holds 30 devices and a page has 25, so the second page has 5 and begins with
  // device-26.
  auto second = admin_list_devices(client, 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->devices.size(), 5u);
  EXPECT_EQ(second->devices.front().device_name, "device-26");
  EXPECT_EQ(second->page_info, (PageInfo{.has_next_page = false, .current_page = 2}));
  auto first = admin_list_devices(client, 1);
  EXPECT_EQ(first->devices.size(), 25u);
  EXPECT_TRUE(first->page_info->has_next_page);
  // device-7 has no recorded address: null reads as the empty text.
  EXPECT_EQ(first->devices[6].last_login_ip, "");
}

}  // namespace
}  // namespace tarvane::api
