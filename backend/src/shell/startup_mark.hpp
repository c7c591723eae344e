#pragma once
// For the start-up benchmark, which sets TARVANE_STARTUP_MARK to a file name:
// the first call writes the monotonic clock's reading, in nanoseconds, to that
// file; every later call, and every call without the variable, does nothing.
// Header-only, so the benchmark's bare window marks the same way without
// linking the program.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>

namespace tarvane::shell {

inline void mark_startup() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* path = std::getenv("TARVANE_STARTUP_MARK");
    if (path == nullptr || *path == '\0') return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::ofstream(path) << std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() << '\n';
  });
}

}  // namespace tarvane::shell
