#pragma once
// For the start-up benchmark, which sets TARVANE_STARTUP_MARK to a file name:
// the first call for each stage appends a line "<stage> <nanoseconds>" to that
// file, the monotonic clock's reading at the call; every later call for the
// same stage, and every call without the variable, does nothing. The stage
// "reply" (the first answered call) is the last the benchmark waits for.
// Header-only, so the benchmark's bare window marks the same way without
// linking the program.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tarvane::shell {

inline const char* startup_mark_file() {
  static const char* const path = [] {
    const char* value = std::getenv("TARVANE_STARTUP_MARK");
    return value != nullptr && *value != '\0' ? value : nullptr;
  }();
  return path;
}

// Whether this start is being measured: the page then reports when its entry
// script has run.
inline bool startup_marks_wanted() { return startup_mark_file() != nullptr; }

inline void mark_startup(std::string_view stage) {
  const char* path = startup_mark_file();
  if (path == nullptr) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  static std::mutex mutex;
  static std::set<std::string, std::less<>> marked;
  std::lock_guard lock(mutex);
  if (!marked.emplace(stage).second) return;
  const std::string line = std::string(stage) + ' ' +
                           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + '\n';
  // One write of the whole line: the benchmark, reading meanwhile, sees a line
  // whole or not at all.
  const int file = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(file, line.data(), line.size());
  ::close(file);
}

}  // namespace tarvane::shell
