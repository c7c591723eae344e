// The permission report of the three sheets with 10,000 and 100,000 share
// rows (the Grid rows/100 libraries by 100 people), beside Python's openpyxl
// in write-only mode writing the same rows with the same layout, and beside
// libxlsxwriter alone writing the same cells (the same sheets, bold header
// rows, column widths by the same rule, frozen header rows, constant-memory
// mode) straight to its file, in the same run. Each export runs in a process
// of its own, so its peak memory is its own, and all of them on one
// processor; the peak is taken over the export alone (the report is built
// first) and also given above the memory the report itself holds. The
// program and the writer alone run five times each, in turn, and each of
// their figures is the median of its runs.
// Reported: seconds, peak_rss_mb, peak_above_report_mb (goal: flat in the
// row count), the same three for openpyxl and for the writer alone
// (plain_writer_…), times_faster_than_openpyxl and ratio_to_plain_writer
// (goal: at most 1.1 at 100,000 rows).

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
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

// "VmHWM" (the peak) or "VmRSS" (now) of this process.
double memory_mb(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field) && line[field.size()] == ':') return std::stod(line.substr(field.size() + 1)) / 1024.0;
  }
  return 0;
}

// The most characters of each column's texts, 10 to 60: the program's
// width rule.
std::vector<double> plain_widths(const tarvane::ReportSheet& sheet) {
  std::vector<std::size_t> widths(sheet.headers.size(), 0);
  const auto widen = [&widths](std::size_t column, const std::string& text) {
    if (column >= widths.size()) widths.resize(column + 1, 0);
    const auto characters = static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    widths[column] = std::max(widths[column], characters);
  };
  for (std::size_t column = 0; column < sheet.headers.size(); ++column) widen(column, sheet.headers[column]);
  for (const auto& row : sheet.rows) {
    for (std::size_t column = 0; column < row.size(); ++column) widen(column, row[column]);
  }
  std::vector<double> clamped;
  for (std::size_t width : widths) clamped.push_back(static_cast<double>(std::clamp<std::size_t>(width, 10, 60)));
  return clamped;
}

// libxlsxwriter alone writing the same workbook straight to `path`.
bool write_plainly(const tarvane::ShareReport& report, const std::string& path) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (workbook == nullptr) return false;
  lxw_format* bold = workbook_add_format(workbook);
  format_set_bold(bold);
  bool written = true;
  for (const tarvane::ReportSheet& sheet : report.sheets) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
    if (worksheet == nullptr) {
      workbook_close(workbook);
      return false;
    }
    for (std::size_t column = 0; column < sheet.headers.size(); ++column) {
      written &= worksheet_write_string(worksheet, 0, static_cast<lxw_col_t>(column), sheet.headers[column].c_str(),
                                        bold) == LXW_NO_ERROR;
    }
    const lxw_row_t first_row = sheet.headers.empty() ? 0 : 1;
    for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
      for (std::size_t column = 0; column < sheet.rows[row].size(); ++column) {
        written &=
            worksheet_write_string(worksheet, static_cast<lxw_row_t>(first_row + row), static_cast<lxw_col_t>(column),
                                   sheet.rows[row][column].c_str(), nullptr) == LXW_NO_ERROR;
      }
    }
    const std::vector<double> widths = plain_widths(sheet);
    for (std::size_t column = 0; column < widths.size(); ++column) {
      const auto at = static_cast<lxw_col_t>(column);
      written &= worksheet_set_column(worksheet, at, at, widths[column], nullptr) == LXW_NO_ERROR;
    }
    if (!sheet.headers.empty()) worksheet_freeze_panes(worksheet, 1, 0);
  }
  return workbook_close(workbook) == LXW_NO_ERROR && written;
}

// One export in this process, by the program or by the writer alone:
// "seconds peak_mb resident_before_mb" on standard output.
template <class Export>
int run_one(int rows, Export export_report) {
  const tarvane::ShareReport report = build_report(rows);
  reset_peak_memory();
  const double before = memory_mb("VmRSS");
  const auto start = Clock::now();
  const bool written = export_report(report);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!written) return 1;
  std::printf("%f %f %f\n", seconds, memory_mb("VmHWM"), before);
  return 0;
}

int run_one_export(int rows, const std::string& path) {
  tarvane::AppState state;
  return run_one(rows, [&](const tarvane::ShareReport& report) {
    auto written = tarvane::export_share_report(state, report, path);
    if (!written) std::fprintf(stderr, "export failed: %s\n", written.error().message().c_str());
    return written.has_value();
  });
}

int run_plain_writer(int rows, const std::string& path) {
  return run_one(rows, [&](const tarvane::ShareReport& report) { return write_plainly(report, path); });
}

// Runs of the program's export and of the writer alone at each size.
constexpr int writer_runs = 5;

struct Measured {
  double seconds = 0;
  double peak_mb = 0;
  double before_mb = 0;
};

// Runs the command and reads its "seconds peak_mb resident_before_mb" line.
bool measure(const std::string& command, Measured& measured) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  const bool read = std::fscanf(pipe, "%lf %lf %lf", &measured.seconds, &measured.peak_mb, &measured.before_mb) == 3;
  return ::pclose(pipe) == 0 && read;
}

// The middle value of each figure over the runs.
Measured median_of(std::vector<Measured> runs) {
  const auto middle = [&runs](double Measured::*figure) {
    std::vector<double> values;
    for (const Measured& run : runs) values.push_back(run.*figure);
    std::ranges::nth_element(values, values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2));
    return values[values.size() / 2];
  };
  return Measured{middle(&Measured::seconds), middle(&Measured::peak_mb), middle(&Measured::before_mb)};
}

// Keeps this process, and every process it starts, on the processor it runs
// on now, until it goes out of scope. The processors of a virtual machine do
// not all run at one speed: here one export took 0.5 s on one of them and
// 0.7 s on another, and two processes placed apart by the scheduler gave a
// ratio that said more about where each ran than about what it did.
class OnOneProcessor {
 public:
  OnOneProcessor() {
    const int processor = ::sched_getcpu();
    if (processor < 0 || ::sched_getaffinity(0, sizeof(before_), &before_) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    pinned_ = ::sched_setaffinity(0, sizeof(one), &one) == 0;
  }
  ~OnOneProcessor() {
    if (pinned_) ::sched_setaffinity(0, sizeof(before_), &before_);
  }
  OnOneProcessor(const OnOneProcessor&) = delete;
  OnOneProcessor& operator=(const OnOneProcessor&) = delete;

 private:
  cpu_set_t before_{};
  bool pinned_ = false;
};

void ReportBesideOpenpyxl(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const OnOneProcessor pinned;
  const fs::path folder = fs::temp_directory_path() / ("tarvane-report-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "report.json") << report_json(build_report(rows)).dump();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string ours_command =
      self + " --one-export " + std::to_string(rows) + " " + (folder / "ours.xlsx").string();
  const std::string plain_command =
      self + " --plain-writer " + std::to_string(rows) + " " + (folder / "plain.xlsx").string();
  Measured ours, openpyxl, plain;
  for (auto _ : state) {
    bool done = measure(std::string("/usr/bin/python3 ") + TARVANE_OPENPYXL_SCRIPT + " " +
                            (folder / "report.json").string() + " " + (folder / "openpyxl.xlsx").string(),
                        openpyxl);
    // The program and the writer alone take turns, so a busy moment of the
    // machine falls on both alike. Each writes a file that is not there yet:
    // the program moves its finished file onto the old one and the writer
    // alone empties the old one, and the file system frees the old file
    // inside those calls, at a cost that differs between the two.
    std::vector<Measured> ours_runs(writer_runs), plain_runs(writer_runs);
    for (int run = 0; run < writer_runs && done; ++run) {
      fs::remove(folder / "ours.xlsx");
      fs::remove(folder / "plain.xlsx");
      done = measure(ours_command, ours_runs[run]) && measure(plain_command, plain_runs[run]);
    }
    if (!done) {
      state.SkipWithError("an export failed");
      break;
    }
    ours = median_of(ours_runs);
    plain = median_of(plain_runs);
  }
  fs::remove_all(folder);
  state.counters["seconds"] = ours.seconds;
  state.counters["peak_rss_mb"] = ours.peak_mb;
  state.counters["peak_above_report_mb"] = ours.peak_mb - ours.before_mb;
  state.counters["openpyxl_seconds"] = openpyxl.seconds;
  state.counters["openpyxl_peak_rss_mb"] = openpyxl.peak_mb;
  state.counters["openpyxl_peak_above_report_mb"] = openpyxl.peak_mb - openpyxl.before_mb;
  state.counters["times_faster_than_openpyxl"] = ours.seconds > 0 ? openpyxl.seconds / ours.seconds : 0;
  state.counters["plain_writer_seconds"] = plain.seconds;
  state.counters["plain_writer_peak_rss_mb"] = plain.peak_mb;
  state.counters["plain_writer_peak_above_report_mb"] = plain.peak_mb - plain.before_mb;
  state.counters["ratio_to_plain_writer"] = plain.seconds > 0 ? ours.seconds / plain.seconds : 0;
}

BENCHMARK(ReportBesideOpenpyxl)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--one-export") return run_one_export(std::stoi(argv[2]), argv[3]);
  if (argc == 4 && std::string(argv[1]) == "--plain-writer") return run_plain_writer(std::stoi(argv[2]), argv[3]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
