// The permission report of the three sheets with 10,000 and 100,000 share
// rows (the Grid rows/100 libraries by 100 people), beside Python's openpyxl
// in write-only mode writing the same rows with the same layout in the same
// run. Each export runs in a process of its own, so its peak memory is its
// own; the peak is taken over the export alone (the report is built first).
// Reported: seconds, peak_rss_mb, openpyxl_seconds, openpyxl_peak_rss_mb
// and times_faster_than_openpyxl (goal: at least 5 at 100,000 rows, with
// peak_rss_mb flat in the row count).

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commands/report.hpp"
#include "core/json.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int people = 100;

tarvane::ShareReport build_report(int rows) {
  tarvane::ReportSheet shares{.name = "Shares", .headers = {"Library", "Owner", "Target type", "Target", "Permission"}};
  shares.rows.reserve(rows);
  for (int i = 0; i < rows; ++i) {
    const bool group = i % 4 == 0;
    shares.rows.push_back({"Library " + std::to_string(i / people), "Owner " + std::to_string(i % 37),
                           group ? "Group" : "Person", (group ? "Team " : "Person ") + std::to_string(i % people),
                           i % 3 == 0 ? "Read and write" : "Read only"});
  }
  tarvane::ReportSheet grid{.name = "Grid", .headers = {"Library"}};
  for (int p = 0; p < people; ++p) grid.headers.push_back("Person " + std::to_string(p));
  for (int l = 0; l < rows / people; ++l) {
    std::vector<std::string> row = {"Library " + std::to_string(l)};
    for (int p = 0; p < people; ++p) row.push_back(p % 5 == 0 ? "Read and write · Via group" : "–");
    grid.rows.push_back(std::move(row));
  }
  tarvane::ReportSheet coverage{.name = "Coverage",
                                .rows = {{"Created", "14 Mar 2025, 10:00"},
                                         {"Libraries scanned", std::to_string(rows / people)},
                                         {"Share rows", std::to_string(rows)},
                                         {"List truncated", "No"},
                                         {"Unmeasured library halves", ""},
                                         {"Unresolved groups", ""}}};
  return tarvane::ShareReport{{std::move(shares), std::move(grid), std::move(coverage)}};
}

tarvane::Json report_json(const tarvane::ShareReport& report) {
  tarvane::Json sheets = tarvane::Json::array();
  for (const auto& sheet : report.sheets) {
    sheets.push_back({{"name", sheet.name}, {"headers", sheet.headers}, {"rows", sheet.rows}});
  }
  return {{"sheets", sheets}};
}

// Forgets the peak so far (the report in memory stays counted as resident).
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double peak_memory_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// One export in this process: "seconds peak_mb" on standard output.
int run_one_export(int rows, const std::string& path) {
  const tarvane::ShareReport report = build_report(rows);
  tarvane::AppState state;
  reset_peak_memory();
  const auto start = Clock::now();
  auto written = tarvane::export_share_report(state, report, path);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!written) {
    std::fprintf(stderr, "export failed: %s\n", written.error().message().c_str());
    return 1;
  }
  std::printf("%f %f\n", seconds, peak_memory_mb());
  return 0;
}

// Runs the command and reads its "seconds peak_mb" line.
bool measure(const std::string& command, double& seconds, double& peak_mb) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  const bool read = std::fscanf(pipe, "%lf %lf", &seconds, &peak_mb) == 2;
  return ::pclose(pipe) == 0 && read;
}

void ReportBesideOpenpyxl(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path folder = fs::temp_directory_path() / ("tarvane-report-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "report.json") << report_json(build_report(rows)).dump();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  double seconds = 0, peak_mb = 0, py_seconds = 0, py_peak_mb = 0;
  for (auto _ : state) {
    if (!measure(self + " --one-export " + std::to_string(rows) + " " + (folder / "ours.xlsx").string(), seconds,
                 peak_mb) ||
        !measure(std::string("/usr/bin/python3 ") + TARVANE_OPENPYXL_SCRIPT + " " + (folder / "report.json").string() +
                     " " + (folder / "openpyxl.xlsx").string(),
                 py_seconds, py_peak_mb)) {
      state.SkipWithError("an export failed");
    }
  }
  fs::remove_all(folder);
  state.counters["seconds"] = seconds;
  state.counters["peak_rss_mb"] = peak_mb;
  state.counters["openpyxl_seconds"] = py_seconds;
  state.counters["openpyxl_peak_rss_mb"] = py_peak_mb;
  state.counters["times_faster_than_openpyxl"] = seconds > 0 ? py_seconds / seconds : 0;
}

BENCHMARK(ReportBesideOpenpyxl)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one-export") return run_one_export(std::stoi(argv[2]), argv[3]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
