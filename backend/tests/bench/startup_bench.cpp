// Start-up against the stack's floor: the program and a bare window of ours
// (bare_window.cpp) are started in turn, alternating which goes first, under
// the same display. Each process writes the monotonic clock's reading at its
// first reply (the program at its first answered command, the bare window
// when its page's message arrives) to the file TARVANE_STARTUP_MARK names; the
// time is taken from just before the start to that reading. Once the page has
// settled, each process's resident and anonymous memory are read from
// /proc/<pid>/status. Run under a display, for example:
//
//   bash scripts/with-test-services build/tests/bench/bench_startup

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto first_reply_limit = 30s;
constexpr auto settle_time = 1s;
constexpr auto poll_interval = 2ms;
constexpr int rounds = 7;

// The runs' marks and logs, removed at the end unless a start failed.
struct ScratchDir {
  fs::path path;
  bool keep = false;
  ScratchDir() {
    std::string name = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
    path = mkdtemp(name.data()) ? fs::path(name) : fs::path();
  }
  ~ScratchDir() {
    if (!path.empty() && !keep) fs::remove_all(path);
  }
};

struct Start {
  double milliseconds = 0;
  double resident_mib = 0;
  double anonymous_mib = 0;
};

struct Samples {
  std::vector<double> milliseconds, resident_mib, anonymous_mib;

  void add(const Start& start) {
    milliseconds.push_back(start.milliseconds);
    resident_mib.push_back(start.resident_mib);
    anonymous_mib.push_back(start.anonymous_mib);
  }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::optional<Clock::time_point> read_mark(const fs::path& mark) {
  std::ifstream in(mark);
  long long nanoseconds = 0;
  if (!(in >> nanoseconds)) return std::nullopt;
  return Clock::time_point(std::chrono::nanoseconds(nanoseconds));
}

// A "VmRSS:" or "RssAnon:" line of /proc/<pid>/status, in MiB.
double status_mib(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string name;
  double kib = 0;
  while (status >> name) {
    if (name == field + ":" && status >> kib) return kib / 1024;
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

pid_t spawn(const std::string& binary, const fs::path& mark, const fs::path& log) {
  std::vector<std::string> environment{"TARVANE_STARTUP_MARK=" + mark.string()};
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = binary;
  char* argv[] = {program.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  // The web processes notice their window is gone and end a moment later.
  std::this_thread::sleep_for(300ms);
}

// One start of `binary`, up to its first reply and a settled page.
std::optional<Start> start_once(const std::string& binary, const fs::path& scratch) {
  const fs::path mark = scratch / "startup-mark";
  fs::remove(mark);
  const Clock::time_point started = Clock::now();
  const pid_t pid = spawn(binary, mark, scratch / (fs::path(binary).filename().string() + ".log"));
  if (pid < 0) return std::nullopt;
  std::optional<Clock::time_point> replied;
  while (!(replied = read_mark(mark))) {
    if (Clock::now() - started > first_reply_limit || waitpid(pid, nullptr, WNOHANG) == pid) {
      stop(pid);
      return std::nullopt;
    }
    std::this_thread::sleep_for(poll_interval);
  }
  std::this_thread::sleep_for(settle_time);
  Start start{std::chrono::duration<double, std::milli>(*replied - started).count(), status_mib(pid, "VmRSS"),
              status_mib(pid, "RssAnon")};
  stop(pid);
  return start;
}

void StartUp(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under scripts/with-test-services");
    return;
  }
  ScratchDir scratch;
  if (scratch.path.empty()) {
    state.SkipWithError("no scratch directory");
    return;
  }
  const std::string program = TARVANE_PROGRAM, bare = TARVANE_BARE_WINDOW;
  // The first start of each creates its data and caches; it is not counted.
  const auto failed = [&](const std::string& what) {
    scratch.keep = true;
    state.SkipWithError((what + "; the logs are in " + scratch.path.string()).c_str());
  };
  if (!start_once(program, scratch.path) || !start_once(bare, scratch.path)) return failed("a first start failed");
  Samples program_starts, bare_starts;
  bool program_first = true;
  for (auto _ : state) {
    std::optional<Start> program_start, bare_start;
    if (program_first) program_start = start_once(program, scratch.path);
    bare_start = start_once(bare, scratch.path);
    if (!program_first) program_start = start_once(program, scratch.path);
    if (!program_start || !bare_start) return failed("a start did not reach its first reply");
    state.SetIterationTime(program_start->milliseconds / 1000);
    program_starts.add(*program_start);
    bare_starts.add(*bare_start);
    program_first = !program_first;
  }
  // Medians of the rounds, so one slow start moves nothing.
  const double program_ms = median(program_starts.milliseconds), bare_ms = median(bare_starts.milliseconds);
  state.counters["program_ms"] = program_ms;
  state.counters["bare_ms"] = bare_ms;
  state.counters["ratio"] = program_ms / bare_ms;
  state.counters["program_rss_MiB"] = median(program_starts.resident_mib);
  state.counters["bare_rss_MiB"] = median(bare_starts.resident_mib);
  state.counters["program_anon_MiB"] = median(program_starts.anonymous_mib);
  state.counters["bare_anon_MiB"] = median(bare_starts.anonymous_mib);
}

BENCHMARK(StartUp)->Iterations(rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
