// Start-up against the stack's floor: the program and a bare window of ours
// (bare_window.cpp) are started in turn, alternating which goes first, under
// the same display. Each process appends the monotonic clock's reading at each
// stage of its way to its first reply to the file TARVANE_STARTUP_MARK names
// (shell/startup_mark.hpp): GTK started, window shown, page committed, entry
// script run, first call sent, first reply (the program at its first answered
// command, the bare window when its page's message arrives), first screen in
// the document; the program adds
// the end of its set-up step and the page's first request to its scheme. The
// time is taken from just before the start to those readings. Once the page
// has settled, each process's resident and anonymous memory are read from
// /proc/<pid>/status, and its web process's resident memory a fixed time
// after the start. Run under a display, for example:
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
#include <map>
#include <optional>
#include <span>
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
// When the web process's memory is read, counted from the start.
constexpr auto web_process_reading = 4s;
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

using Marks = std::map<std::string, Clock::time_point, std::less<>>;

// A stage of the way to the first reply: from one mark to a later one.
struct Stage {
  std::string_view counter, from, to;
};

// Marked by both processes. Once the page is there, its entry script runs to
// its end and its first call leaves in either order (a page may call while
// its script still runs): both are counted from the page.
constexpr Stage common_stages[] = {
    {"gtk_init_ms", "", "gtk_ready"},
    {"window_ms", "gtk_ready", "window_shown"},
    {"page_load_ms", "window_shown", "page_committed"},
    {"entry_script_ms", "page_committed", "script_ran"},
    {"first_call_ms", "page_committed", "first_call"},
    {"answer_ms", "first_call", "reply"},
    // The first screen in the document, which the program's page may put
    // there after its entry script has run (the bare page's is there at once).
    {"first_screen_ms", "page_committed", "first_screen"},
};

// Marked by the program only: its set-up step and its asset scheme.
constexpr Stage program_stages[] = {
    {"setup_ms", "window_shown", "setup_done"},
    {"page_request_ms", "window_shown", "page_requested"},
};

struct Start {
  double milliseconds = 0;
  double resident_mib = 0;
  double anonymous_mib = 0;
  double web_resident_mib = 0;
  std::map<std::string, double, std::less<>> stage_ms;
};

struct Samples {
  std::vector<double> milliseconds, resident_mib, anonymous_mib, web_resident_mib;
  std::map<std::string, std::vector<double>, std::less<>> stage_ms;

  void add(const Start& start) {
    milliseconds.push_back(start.milliseconds);
    resident_mib.push_back(start.resident_mib);
    anonymous_mib.push_back(start.anonymous_mib);
    web_resident_mib.push_back(start.web_resident_mib);
    for (const auto& [stage, value] : start.stage_ms) stage_ms[stage].push_back(value);
  }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The marks written so far; a line is written whole, so each read is complete.
Marks read_marks(const fs::path& file) {
  Marks marks;
  std::ifstream in(file);
  std::string stage;
  long long nanoseconds = 0;
  while (in >> stage >> nanoseconds) marks.emplace(stage, Clock::time_point(std::chrono::nanoseconds(nanoseconds)));
  return marks;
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

// The web process a process started: its child named "WebKitWebProcess" (the
// kernel keeps the first 15 characters of the name).
std::optional<pid_t> web_process_of(pid_t parent) {
  std::error_code error;
  for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream status(entry->path() / "status");
    std::string field, value, command;
    pid_t parent_of = -1;
    while (status >> field) {
      if (field == "Name:") status >> command;
      if (field == "PPid:") {
        status >> parent_of;
        break;
      }
      status.ignore(1 << 16, '\n');
    }
    if (parent_of == parent && command.starts_with("WebKitWebProces")) return std::stoi(name);
  }
  return std::nullopt;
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

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Each stage whose two marks are there, in milliseconds; a stage from "" starts
// at the start.
void add_stages(std::span<const Stage> stages, const Marks& marks, Clock::time_point started, Start& start) {
  for (const Stage& stage : stages) {
    const auto to = marks.find(stage.to);
    const auto from = marks.find(stage.from);
    if (to == marks.end() || (!stage.from.empty() && from == marks.end())) continue;
    start.stage_ms[std::string(stage.counter)] =
        milliseconds_between(stage.from.empty() ? started : from->second, to->second);
  }
}

// One start of `binary`, up to its first reply and a settled page.
std::optional<Start> start_once(const std::string& binary, const fs::path& scratch, bool is_program) {
  const fs::path mark = scratch / "startup-mark";
  fs::remove(mark);
  const Clock::time_point started = Clock::now();
  const pid_t pid = spawn(binary, mark, scratch / (fs::path(binary).filename().string() + ".log"));
  if (pid < 0) return std::nullopt;
  Marks marks;
  while (!(marks = read_marks(mark)).contains("reply")) {
    if (Clock::now() - started > first_reply_limit || waitpid(pid, nullptr, WNOHANG) == pid) {
      stop(pid);
      return std::nullopt;
    }
    std::this_thread::sleep_for(poll_interval);
  }
  std::this_thread::sleep_for(settle_time);
  Start start{milliseconds_between(started, marks.at("reply")), status_mib(pid, "VmRSS"), status_mib(pid, "RssAnon")};
  // Marks that came after the reply (a set-up step that finished later) count too.
  marks = read_marks(mark);
  add_stages(common_stages, marks, started, start);
  if (is_program) add_stages(program_stages, marks, started, start);
  std::this_thread::sleep_until(std::max(Clock::now(), started + web_process_reading));
  if (const auto web = web_process_of(pid)) start.web_resident_mib = status_mib(*web, "VmRSS");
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
  if (!start_once(program, scratch.path, true) || !start_once(bare, scratch.path, false)) {
    return failed("a first start failed");
  }
  Samples program_starts, bare_starts;
  bool program_first = true;
  for (auto _ : state) {
    std::optional<Start> program_start, bare_start;
    if (program_first) program_start = start_once(program, scratch.path, true);
    bare_start = start_once(bare, scratch.path, false);
    if (!program_first) program_start = start_once(program, scratch.path, true);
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
  const double program_web = median(program_starts.web_resident_mib), bare_web = median(bare_starts.web_resident_mib);
  state.counters["program_web_rss_MiB"] = program_web;
  state.counters["bare_web_rss_MiB"] = bare_web;
  state.counters["web_rss_over_bare_MiB"] = program_web - bare_web;
  // Each stage's median, for both processes: where the program's extra time goes.
  for (const auto& [stage, values] : program_starts.stage_ms) state.counters["program_" + stage] = median(values);
  for (const auto& [stage, values] : bare_starts.stage_ms) state.counters["bare_" + stage] = median(values);
}

BENCHMARK(StartUp)->Iterations(rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
