// The program as the end-to-end suite runs it: the real start-up and command
// table, plus one test command that is never part of the program itself.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "commands/registry.hpp"
#include "core/task_runtime.hpp"
#include "lib.hpp"
#include "shell/run.hpp"

namespace {

constexpr int burst_threads = 8;
constexpr int burst_messages = 1000;

// Sends 1000 messages on the channel from eight threads in turn, message n
// from thread n % 8, so the page can check that they arrive once each and in
// the order sent.
tarvane::Result<tarvane::Json> channel_burst(tarvane::AppState&, tarvane::Channel channel) {
  std::mutex mutex;
  std::condition_variable turn_changed;
  int turn = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < burst_threads; ++t) {
    threads.emplace_back([&, t] {
      for (;;) {
        std::unique_lock lock(mutex);
        turn_changed.wait(lock, [&] { return turn >= burst_messages || turn % burst_threads == t; });
        if (turn >= burst_messages) return;
        channel.send(tarvane::Json{{"seq", turn}, {"thread", t}}.dump());
        ++turn;
        turn_changed.notify_all();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return tarvane::Json(burst_messages);
}

}  // namespace

int main(int argc, char** argv) {
  tarvane::CommandTable table = tarvane::build_command_table();
  table.add("e2e_channel_burst", channel_burst, tarvane::arg::Progress{"onProgress"});
  tarvane::shell::run_with_commands(argc, argv, std::move(table));
}
