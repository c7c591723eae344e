// Library file transfers through the fake server, beside a bare libcurl
// transfer of the same bytes in the same run: throughput and the process's
// peak resident memory after each size. Sizes run from small to large, so a
// peak that stays flat shows that neither side holds a transfer body. Each
// bare row's program_over_bare is the program's rate over the bare one: the
// bare row runs the program's transfer too, the two taking turns, so a busy
// moment of the machine falls on both alike. Both sides keep their
// connections open from one transfer to the next, and a download's time on
// both includes its download-link request, since the program's download asks
// for the link itself.
//
//   build/tests/bench/bench_transfers --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "api/admin_library_contents.hpp"
#include "api/download.hpp"
#include "support/fake_seafile_contents.hpp"
#include "support/test_ca.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tarvane;

constexpr std::int64_t mib = 1024 * 1024;

double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Bench {
  test::FakeSeafile server;
  api::ApiClient client;
  fs::path folder = fs::temp_directory_path() / ("tarvane-bench-transfers-" + std::to_string(::getpid()));

  Bench() : client(server.client()) {
    server.record_part_contents(false);
    test::serve_library_contents(server);
    server.with_model([](test::SeafileModel& model) {
      model.libraries = {{.id = "lib", .name = "Bench"}, {.id = "sys", .name = "System", .system = true}};
    });
    fs::create_directories(folder);
  }
  ~Bench() { fs::remove_all(folder); }

  void set_file(std::uint64_t size) {
    server.with_model([size](test::SeafileModel& model) { model.dirents = {{"lib", "/big.bin", true, size}}; });
    server.clear_requests();
  }

  // A local file of `size` bytes for the uploads, written once per size.
  fs::path local_file(std::uint64_t size) {
    const fs::path path = folder / ("up-" + std::to_string(size) + ".bin");
    if (fs::exists(path) && fs::file_size(path) == size) return path;
    {
      std::ofstream out(path, std::ios::binary);
      std::string chunk(mib, 'u');
      for (std::uint64_t left = size; left > 0; left -= std::min<std::uint64_t>(left, chunk.size())) {
        out.write(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(left, chunk.size())));
      }
    }
    // On disk before the first upload reads it, so the write-back of a
    // fresh gigabyte does not run during the upload measured first.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
      ::fsync(descriptor);
      ::close(descriptor);
    }
    return path;
  }
};

void report(benchmark::State& state, std::int64_t bytes) {
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * bytes) / 1e6, benchmark::Counter::kIsRate);
  state.counters["peak_rss_MiB"] = peak_rss_mib();
}

// Seconds spent in the transfers of one side (a download with its link
// request, an upload without it).
class TransferClock {
 public:
  template <class Transfer>
  bool time(Transfer&& transfer) {
    const auto start = std::chrono::steady_clock::now();
    const bool done = transfer();
    spent_ += std::chrono::steady_clock::now() - start;
    return done;
  }
  double bytes_per_second(const benchmark::State& state, std::int64_t bytes) const {
    return static_cast<double>(state.iterations() * bytes) / std::chrono::duration<double>(spent_).count();
  }

 private:
  std::chrono::steady_clock::duration spent_{};
};

// The program's transfer and the bare one in each iteration of a bare row,
// each on its own clock, taking turns at going first; the program's is left
// out of the benchmark's own time, so the row's rate stays the bare one's.
class Turns {
 public:
  template <class Ours, class Bare>
  bool run(benchmark::State& state, Ours ours, Bare bare) {
    const auto untimed_ours = [&] {
      state.PauseTiming();
      const bool done = program_.time(ours);
      state.ResumeTiming();
      return done;
    };
    const bool done = ours_first_ ? untimed_ours() && bare_.time(bare) : bare_.time(bare) && untimed_ours();
    ours_first_ = !ours_first_;
    return done;
  }

  void report_row(benchmark::State& state) const {
    const std::int64_t bytes = state.range(0);
    state.counters["program_over_bare"] =
        program_.bytes_per_second(state, bytes) / bare_.bytes_per_second(state, bytes);
    report(state, bytes);
  }

 private:
  TransferClock program_;
  TransferClock bare_;
  bool ours_first_ = true;
};

std::size_t write_to_file(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

std::size_t keep_text(char* data, std::size_t size, std::size_t count, void* text) {
  static_cast<std::string*>(text)->append(data, size * count);
  return size * count;
}

// libcurl alone, as a plain client would use it: one handle for the API's
// requests and one for the transfers, each keeping its connection open, as
// the program's two clients do.
struct BareCurl {
  CURL* api = curl_easy_init();
  CURL* transfer = curl_easy_init();
  curl_slist* api_headers = nullptr;

  BareCurl() {
    for (const char* header : {"Authorization: Token test-token", "Accept: application/json", "Accept-Language: en"}) {
      api_headers = curl_slist_append(api_headers, header);
    }
  }
  ~BareCurl() {
    curl_easy_cleanup(api);
    curl_easy_cleanup(transfer);
    curl_slist_free_all(api_headers);
  }

  // The handle with nothing of its last request but its open connection.
  static CURL* fresh(CURL* curl, const std::string& url) {
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, test::TestCa::shared().ca_file().c_str());
    return curl;
  }

  static bool performed(CURL* curl) {
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return code == CURLE_OK && status == 200;
  }

  // The same link request as the program's: the file's download link, read
  // from the reply's "download_url".
  std::optional<std::string> download_link(const std::string& url) {
    std::string body;
    CURL* curl = fresh(api, url);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, api_headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep_text);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (!performed(curl)) return std::nullopt;
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object() || !reply.contains("download_url") || !reply["download_url"].is_string()) {
      return std::nullopt;
    }
    return reply["download_url"].get<std::string>();
  }

  // A plain GET of the link, written to a file, with nothing of ours between.
  bool download(const std::string& link, const fs::path& target) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (file == nullptr) return false;
    CURL* curl = fresh(transfer, link);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &write_to_file);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    const bool done = performed(curl);
    return std::fclose(file) == 0 && done;
  }

  // curl's own multipart writer posting the same file.
  bool upload(const std::string& link, const fs::path& local) {
    CURL* curl = fresh(transfer, link);
    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* folder = curl_mime_addpart(mime);
    curl_mime_name(folder, "parent_dir");
    curl_mime_data(folder, "/", CURL_ZERO_TERMINATED);
    curl_mimepart* file = curl_mime_addpart(mime);
    curl_mime_name(file, "file");
    curl_mime_filedata(file, local.c_str());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
    const bool done = performed(curl);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, nullptr);
    curl_mime_free(mime);
    return done;
  }
};

BareCurl& bare() {
  static BareCurl shared;
  return shared;
}

// One small download and upload on each side before anything is measured,
// so that the first size measured carries neither the process's first-use
// work (TLS and CA set-up) nor the opening of either side's connections.
void warm_up(Bench& b) {
  b.set_file(mib);
  const fs::path local = b.local_file(mib);
  const auto path = api::dirent_path("lib", "/big.bin", true);
  const auto ours_link = api::admin_system_library_upload_link(b.client, "/");
  const auto bare_link = api::admin_system_library_upload_link(b.client, "/");
  if (!path || !ours_link || !bare_link) throw std::runtime_error("warm-up: no link");
  const auto bare_download_link = bare().download_link(b.server.base_url() + *path);
  if (!api::admin_download_dirent(b.client, "lib", "/big.bin", b.folder / "down.bin") || !bare_download_link ||
      !bare().download(*bare_download_link, b.folder / "bare.bin") ||
      !api::admin_upload_system_library_file(b.client, *ours_link, local.native(), "/") ||
      !bare().upload(*bare_link, local)) {
    throw std::runtime_error("warm-up: a transfer failed");
  }
}

Bench& bench() {
  static Bench& shared = []() -> Bench& {
    static Bench warmed;
    warm_up(warmed);
    return warmed;
  }();
  return shared;
}

bool program_download(Bench& b) {
  return api::admin_download_dirent(b.client, "lib", "/big.bin", b.folder / "down.bin").has_value();
}

// Each download, on both sides, writes a file that is not there yet. Replacing
// one is not the same work on the two sides: the program renames its finished
// partial file onto the old one and a plain client empties the old one, and
// ext4 frees the old file and starts writing the new one back inside those
// calls (the rename; the emptying open and the close), a cost that lands on one
// side or the other as the disk happens to be. The old files go untimed.
void remove_last_downloads(benchmark::State& state, const Bench& b) {
  state.PauseTiming();
  fs::remove(b.folder / "down.bin");
  fs::remove(b.folder / "bare.bin");
  state.ResumeTiming();
}

void BM_Download(benchmark::State& state) {
  Bench& b = bench();
  b.set_file(static_cast<std::uint64_t>(state.range(0)));
  for (auto _ : state) {
    remove_last_downloads(state, b);
    if (!program_download(b)) state.SkipWithError("failed");
  }
  report(state, state.range(0));
}

void BM_DownloadBareCurl(benchmark::State& state) {
  Bench& b = bench();
  b.set_file(static_cast<std::uint64_t>(state.range(0)));
  const auto path = api::dirent_path("lib", "/big.bin", true);
  if (!path) {
    state.SkipWithError("no link path");
    return;
  }
  const std::string link_url = b.server.base_url() + *path;
  Turns turns;
  for (auto _ : state) {
    remove_last_downloads(state, b);
    if (!turns.run(
            state, [&] { return program_download(b); },
            [&] {
              const auto link = bare().download_link(link_url);
              return link && bare().download(*link, b.folder / "bare.bin");
            })) {
      state.SkipWithError("failed");
    }
  }
  turns.report_row(state);
}

bool program_upload(Bench& b, const std::string& link, const fs::path& local) {
  return api::admin_upload_system_library_file(b.client, link, local.native(), "/").has_value();
}

void BM_Upload(benchmark::State& state) {
  Bench& b = bench();
  const fs::path local = b.local_file(static_cast<std::uint64_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto link = api::admin_system_library_upload_link(b.client, "/");
    state.ResumeTiming();
    if (!link || !program_upload(b, *link, local)) state.SkipWithError("failed");
  }
  report(state, state.range(0));
}

void BM_UploadBareCurl(benchmark::State& state) {
  Bench& b = bench();
  const fs::path local = b.local_file(static_cast<std::uint64_t>(state.range(0)));
  Turns turns;
  for (auto _ : state) {
    state.PauseTiming();
    auto ours_link = api::admin_system_library_upload_link(b.client, "/");
    auto bare_link = api::admin_system_library_upload_link(b.client, "/");
    state.ResumeTiming();
    if (!ours_link || !bare_link ||
        !turns.run(
            state, [&] { return program_upload(b, *ours_link, local); },
            [&] { return bare().upload(*bare_link, local); })) {
      state.SkipWithError("failed");
    }
  }
  turns.report_row(state);
}

// 64 MiB takes a fifth of a second, so it runs more often than 1 GiB for a
// rate that a busy moment of the machine moves less. On a machine whose disk
// and processor time come and go, eight turns of 64 MiB gave ratios from 0.86
// to 1.07 around 1.0 from one run to the next, and four of 1 GiB from 0.77 to
// 1.21; 24 turns and eight of 1 GiB narrow that spread.
#define TRANSFER_SIZES(bench)                                                                    \
  BENCHMARK(bench)->Arg(64 * mib)->Iterations(24)->Unit(benchmark::kMillisecond)->UseRealTime(); \
  BENCHMARK(bench)->Arg(1024 * mib)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime()

// Ours first: the peak after 1 GiB is then comparable with the one after 64 MiB.
TRANSFER_SIZES(BM_Download);
TRANSFER_SIZES(BM_Upload);
TRANSFER_SIZES(BM_DownloadBareCurl);
TRANSFER_SIZES(BM_UploadBareCurl);

}  // namespace

BENCHMARK_MAIN();
