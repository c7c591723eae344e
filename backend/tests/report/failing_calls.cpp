/*
 * Puts the program's own `read` and `lseek64` in front of the system's. Each call first passes
 * through `fails`, which updates the calling thread's record if a `FailingCalls` object has
 * installed one, then either ends with EIO or goes on to the next definition.
 */
#include "report/failing_calls.hpp"

#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace tarvane::report_test {
namespace {

struct Counting {
  Call kind = Call::read;
  std::size_t fail_at = 0;
  std::size_t reads = 0;
  std::size_t seeks = 0;
};

// Null means this thread's calls are neither counted nor failed. A `FailingCalls` must be used and
// destroyed on the thread that made it, one at a time.
thread_local Counting* counting = nullptr;

// Whether the call just counted is the one to fail.
bool fails(Call kind) {
  if (counting == nullptr) return false;
  const std::size_t count = kind == Call::read ? ++counting->reads : ++counting->seeks;
  // Counts start at 1, so with `fail_at` 2 the first call passes, the second fails and the third
  // passes again.
  return counting->kind == kind && counting->fail_at == count;
}

template <class Function>
Function next_definition(const char* name) {
  // RTLD_NEXT skips the definitions here; finding them again would recurse without end.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

FailingCalls::FailingCalls(Call kind, std::size_t fail_at) {
  counting = new Counting{.kind = kind, .fail_at = fail_at};
}

FailingCalls::~FailingCalls() {
  delete counting;
  counting = nullptr;
}

std::size_t FailingCalls::reads() const { return counting->reads; }
std::size_t FailingCalls::seeks() const { return counting->seeks; }

}  // namespace tarvane::report_test

extern "C" ssize_t read(int descriptor, void* bytes, std::size_t size) {
  using Read = ssize_t (*)(int, void*, std::size_t);
  static const Read system_read = tarvane::report_test::next_definition<Read>("read");
  if (tarvane::report_test::fails(tarvane::report_test::Call::read)) {
    errno = EIO;
    return -1;
  }
  return system_read(descriptor, bytes, size);
}

extern "C" off64_t lseek64(int descriptor, off64_t offset, int whence) {
  using Seek = off64_t (*)(int, off64_t, int);
  static const Seek system_seek = tarvane::report_test::next_definition<Seek>("lseek64");
  if (tarvane::report_test::fails(tarvane::report_test::Call::seek)) {
    // The system is not asked, so the file offset stays where it was.
    errno = EIO;
    return -1;
  }
  return system_seek(descriptor, offset, whence);
}
