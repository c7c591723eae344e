// A file streamed up to the fake DSM and one streamed down, at 64 MiB and at
// 1 GiB: MB/s, and the peak resident memory of the run, which must stay flat
// as the file grows (the fake keeps neither body).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "api/nas_auth.hpp"
#include "api/nas_transfer.hpp"
#include "support/fake_dsm.hpp"
#include "support/test_ca.hpp"

namespace {

using tarvane::api::NasSession;
using tarvane::test::DsmModel;
using tarvane::test::FakeDsm;

// Resets the kernel's high-water mark of this process's resident memory.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The kernel gives the figure in kB after some padding, which stod skips, stopping at the unit:
// "VmHWM: 20480 kB" gives 20. The result is 0 if the line is missing.
double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The fake server lives in this process, so whatever it stored would count towards the measured
// peak.
struct Bench {
  FakeDsm server;
  NasSession session;
  // The process id keeps the folders of simultaneous runs apart.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarvane-nas-bench-" + std::to_string(getpid()));

  Bench() {
    // The test authority has to be trusted before the login below makes the first connection.
    tarvane::test::TestCa::shared().trust();
    server.record_part_contents(false);
    server.with_model([](DsmModel& model) { model.keep_uploads = false; });
    server.add({"/bench/"});
    const auto base = *tarvane::parse_url(server.base_url());
    auto login = tarvane::api::nas_login(base, "admin", "secret", std::nullopt);
    session = *tarvane::api::build_nas_clients(base, std::get<tarvane::api::NasSid>(*login).sid, "entry.cgi", "/bench");
    std::filesystem::create_directories(folder);
  }
  ~Bench() { std::filesystem::remove_all(folder); }
};

// Built on the first call and shared by every run after it. Both benchmarks call this before their
// timed loop, so the login is not measured.
Bench& bench() {
  static Bench* shared = new Bench();
  return *shared;
}

// Call this after the loop, when the iteration count is final. The peak covers the time since the
// last reset.
void report(benchmark::State& state, std::int64_t bytes) {
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["peak_rss_mib"] = peak_memory_mib();
}

void Upload(benchmark::State& state) {
  Bench& b = bench();
  const std::int64_t size = state.range(0);
  const auto local = b.folder / "upload.bin";
  {
    // ftruncate sets the length without writing data, so even the 1 GiB file is made quickly and
    // reads as zeros.
    const int fd = ::open(local.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0 || ::ftruncate(fd, size) != 0) state.SkipWithError("local file");
    ::close(fd);
  }
  // Resetting here keeps the peak of an earlier, larger or smaller run out of this one's figure.
  reset_peak_memory();
  for (auto _ : state) {
    if (auto sent = tarvane::api::nas_upload(b.session, "/bench", local.string()); !sent) {
      state.SkipWithError(sent.error().message().c_str());
    }
    // Dropping the node leaves the path free for another upload.
    b.server.with_model([](DsmModel& model) { model.nodes.erase("/bench/upload.bin"); });
  }
  report(state, size);
  std::filesystem::remove(local);
}

void Download(benchmark::State& state) {
  Bench& b = bench();
  const std::int64_t size = state.range(0);
  b.server.with_model([&](DsmModel& model) {
    // The node carries only a size, so no 1 GiB body has to be held in memory. Assigning it
    // replaces the node of the previous size.
    model.nodes["/bench/big.bin"] = DsmModel::Node{.generated_size = static_cast<std::uint64_t>(size)};
  });
  const auto target = b.folder / "download.bin";
  reset_peak_memory();
  for (auto _ : state) {
    if (auto saved = tarvane::api::nas_download(b.session, "/bench/big.bin", target.string()); !saved) {
      state.SkipWithError(saved.error().message().c_str());
    }
  }
  report(state, size);
  std::filesystem::remove(target);
}

constexpr std::int64_t mib = 1024 * 1024;
// Wall time is used because a transfer spends much of its time waiting on the other end, which
// this thread's CPU time would leave out of the rate.
BENCHMARK(Upload)->Arg(64 * mib)->Arg(1024 * mib)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Download)->Arg(64 * mib)->Arg(1024 * mib)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
