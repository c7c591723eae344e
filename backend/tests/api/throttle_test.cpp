// The server's request limit: a throttled request waits as long as the
// server asks and is sent again, every copy of the client waits with it, and
// after three tries the refusal goes through the status rules.

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "api/request.hpp"
#include "support/fake_seafile.hpp"
#include "support/fake_seafile_throttle.hpp"

namespace tarvane::api {
namespace {

using namespace std::chrono_literals;

class Throttled : public ::testing::Test {
 protected:
  void SetUp() override { server.reply("GET", ".*", 200, "{}"); }

  // The server's limit, measured on the test's clock.
  std::shared_ptr<test::Throttle> limit(std::size_t requests, std::chrono::seconds window) {
    return test::serve_throttle(server,
                                {.requests = requests, .window = window, .clock = [this] { return clock.now(); }});
  }

  // A client whose pauses move the clock on instead of waiting.
  ApiClient client_moving_the_clock(std::chrono::milliseconds step_per_pause) {
    ApiClient client = server.client();
    client.throttle = std::make_shared<ThrottleGate>([this, step_per_pause](std::chrono::milliseconds pause) {
      pauses.push_back(pause);
      clock.advance(step_per_pause);
    });
    return client;
  }

  test::FakeSeafile server;
  test::ManualClock clock;
  std::vector<std::chrono::milliseconds> pauses;
};

TEST_F(Throttled, ARequestOverTheLimitWaitsRetryAfterAndIsSentAgain) {
  auto throttle = limit(2, 10s);
  ApiClient client = client_moving_the_clock(10s);
  for (int i = 0; i < 3; ++i) {
    auto reply = get(client, "api2/account/info/");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
  }
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{10s});
  EXPECT_EQ(throttle->refused(), 1u);
  EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(Throttled, AfterThreeRetriesTheRefusalGoesThroughTheStatusRules) {
  // Retry-After 300 is waited a minute at a time; the clock moves on by what
  // was waited, so the server still refuses after three pauses.
  auto throttle = limit(1, 300s);
  ApiClient client = client_moving_the_clock(60s);
  ASSERT_TRUE(get(client, "api2/account/info/"));
  auto body = check_reply(get(client, "api2/account/info/"), ReplyCheck{});
  EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{60s, 60s, 60s}));
  EXPECT_EQ(throttle->refused(), 4u);
  EXPECT_EQ(server.requests().size(), 5u);
  ASSERT_FALSE(body);
  EXPECT_EQ(body.error().code(), "unexpectedResponse");
  EXPECT_EQ(body.error().detail(),
            R"(HTTP 429: {"detail":"Request was throttled. Expected available in 120 seconds."})");
}

TEST_F(Throttled, ARefusalWithoutRetryAfterIsNotSentAgain) {
  server.reply("GET", ".*", 429, R"({"detail": "Request was throttled."})");
  ApiClient client = client_moving_the_clock(0s);
  auto reply = get(client, "api2/account/info/");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 429);
  EXPECT_TRUE(pauses.empty());
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(Throttled, CopiesOfOneClientOnParallelThreadsPauseTogether) {
  auto throttle = limit(2, 10s);
  std::promise<void> paused;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ApiClient first = server.client();
  first.throttle = std::make_shared<ThrottleGate>([&](std::chrono::milliseconds pause) {
    pauses.push_back(pause);
    paused.set_value();
    released.wait();
    clock.advance(pause);
  });
  const ApiClient second = first.clone();
  ASSERT_TRUE(get(first, "api2/account/info/"));
  ASSERT_TRUE(get(first, "api2/account/info/"));

  auto over_the_limit = std::async(std::launch::async, [&] { return get(first, "api2/account/info/"); });
  paused.get_future().wait();
  auto beside = std::async(std::launch::async, [&] { return get(second, "api2/account/info/"); });
  // The copy waits for the pause to end instead of running into the limit.
  EXPECT_EQ(beside.wait_for(200ms), std::future_status::timeout);
  EXPECT_EQ(server.requests().size(), 3u);
  release.set_value();

  EXPECT_EQ(over_the_limit.get()->status, 200);
  EXPECT_EQ(beside.get()->status, 200);
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{10s});
  EXPECT_EQ(throttle->refused(), 1u);
  EXPECT_EQ(server.requests().size(), 5u);
}

}  // namespace
}  // namespace tarvane::api
