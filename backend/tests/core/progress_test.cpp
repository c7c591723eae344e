/*
 * Tests how progress is counted, throttled and written as JSON events. The reporter sends through
 * a recording sink and takes the time from a clock that the tests move by hand, so no test has to
 * sleep.
 */
#include <gtest/gtest.h>

#include "core/progress.hpp"

namespace tarvane {
namespace {

using namespace std::chrono_literals;

// Keeps every message even when connected is false; the flag changes only what the reporter is
// told about delivery.
class Recorder : public ChannelSink {
 public:
  bool send(std::uint64_t, std::string message) override {
    messages.push_back(std::move(message));
    return connected;
  }
  std::vector<std::string> messages;
  bool connected = true;
};

struct ProgressTest : ::testing::Test {
  std::chrono::steady_clock::time_point now{};
  std::shared_ptr<Recorder> sink = std::make_shared<Recorder>();
  // The clock reads the fixture's now on each call, so adding to now moves time for the reporter.
  // This member comes last because it needs sink to be built first.
  ProgressReporter reporter{Channel(sink, 1), [this] { return now; }};
};

TEST_F(ProgressTest, EventJson) {
  EXPECT_EQ(phase_event_json("shareMap.libraries", std::nullopt),
            R"({"event":"phase","data":{"key":"shareMap.libraries","total":null}})");
  EXPECT_EQ(phase_event_json("a\"b", 4), R"({"event":"phase","data":{"key":"a\"b","total":4}})");
  EXPECT_EQ(advance_event_json(12), R"({"event":"advance","data":{"done":12}})");
}

// The phase starts the interval at 0 ms. Advances at 0 and 79 ms only raise the count to 2; the
// one at 80 ms makes it 3 and is sent. The flush repeats 3 although nothing has changed.
TEST_F(ProgressTest, AdvancesAreLimitedToOnePerIntervalAndFlushAlwaysSends) {
  reporter.phase("bulk.executing", 5);
  reporter.advance();
  now += 79ms;
  reporter.advance();  // too early: counted, not sent
  now += 1ms;
  reporter.advance();  // exactly 80 ms after the phase
  reporter.flush();
  EXPECT_EQ(sink->messages, (std::vector<std::string>{
                                R"({"event":"phase","data":{"key":"bulk.executing","total":5}})",
                                R"({"event":"advance","data":{"done":3}})",
                                R"({"event":"advance","data":{"done":3}})",
                            }));
}

// The 40 advances all happen at time zero. Without the restart, the last event would say 41
// instead of 1.
TEST_F(ProgressTest, PhaseRestartsTheCountAndFailedSendsAreIgnored) {
  reporter.phase("a", std::nullopt);
  for (int i = 0; i < 40; ++i) reporter.advance();
  sink->connected = false;
  reporter.phase("b", 2);
  now += 100ms;
  reporter.advance();
  EXPECT_EQ(sink->messages.back(), R"({"event":"advance","data":{"done":1}})");
}

}  // namespace
}  // namespace tarvane
