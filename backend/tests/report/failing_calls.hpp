#pragma once
// The system's `read` and `lseek64` as this test program sees them: passed
// on to the system, except on a thread that asked to have them counted,
// where the chosen call of a kind fails with EIO instead. The program's own
// calls reach these (they are defined in the program), so an export can be
// failed at any one read or seek of its temporary files.

#include <cstddef>

namespace tarvane::report_test {

enum class Call { read, seek };

// Counts the calling thread's reads and seeks while it lives; the `fail_at`-th
// call (from 1) of `kind` fails, none when it is 0.
class FailingCalls {
 public:
  FailingCalls(Call kind, std::size_t fail_at);
  ~FailingCalls();
  FailingCalls(const FailingCalls&) = delete;
  FailingCalls& operator=(const FailingCalls&) = delete;

  std::size_t reads() const;
  std::size_t seeks() const;
};

}  // namespace tarvane::report_test
