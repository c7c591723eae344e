#include "commands/report_scratch.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/report_file.hpp"

namespace tarvane {
namespace {

thread_local WriterScratch* thread_scratch = nullptr;

}  // namespace

struct WriterScratch::File {
  WriterScratch* scratch;
  int descriptor;
  // Null once closed, by the writer or by the scratch.
  std::FILE* stream = nullptr;

  static ssize_t write(void* cookie, const char* bytes, std::size_t size) {
    auto* file = static_cast<File*>(cookie);
    if (file->scratch->first_failure_ != 0) return 0;
    for (std::size_t done = 0; done < size;) {
      const ssize_t count = ::write(file->descriptor, bytes + done, size - done);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) {
        file->scratch->keep_failure(errno);
        return 0;
      }
      done += static_cast<std::size_t>(count);
    }
    return static_cast<ssize_t>(size);
  }

  // A failed read or seek is kept as a failed write is: the writer copies
  // and packs these files without looking at what the system answers, so
  // a part read short would otherwise be packed as if it were whole.
  static ssize_t read(void* cookie, char* bytes, std::size_t size) {
    auto* file = static_cast<File*>(cookie);
    if (file->scratch->first_failure_ != 0) return -1;
    for (;;) {
      const ssize_t count = ::read(file->descriptor, bytes, size);
      if (count >= 0) return count;
      if (errno == EINTR) continue;
      file->scratch->keep_failure(errno);
      return -1;
    }
  }

  static int seek(void* cookie, off64_t* offset, int whence) {
    auto* file = static_cast<File*>(cookie);
    if (file->scratch->first_failure_ != 0) return -1;
    const off64_t at = ::lseek64(file->descriptor, *offset, whence);
    if (at < 0) {
      file->scratch->keep_failure(errno);
      return -1;
    }
    *offset = at;
    return 0;
  }

  static int close(void* cookie) {
    auto* file = static_cast<File*>(cookie);
    file->stream = nullptr;
    if (::close(file->descriptor) == 0) return 0;
    file->scratch->keep_failure(errno);
    return EOF;
  }
};

WriterScratch::WriterScratch() { thread_scratch = this; }

WriterScratch::~WriterScratch() {
  for (const auto& file : files_) {
    if (file->stream != nullptr) std::fclose(file->stream);
  }
  thread_scratch = nullptr;
}

void WriterScratch::keep_failure(int error_number) {
  if (first_failure_ == 0) first_failure_ = error_number;
}

Status WriterScratch::status() const {
  if (first_failure_ != 0) return fail(os_write_failure(first_failure_));
  return {};
}

std::FILE* WriterScratch::open(const char* directory) {
  std::string name = (std::filesystem::path(directory) / "tarvane-report-XXXXXX").string();
  const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) {
    keep_failure(errno);
    return nullptr;
  }
  // Nameless from here on: nothing is left behind, however the export ends.
  if (::unlink(name.c_str()) != 0) {
    keep_failure(errno);
    ::close(descriptor);
    return nullptr;
  }
  auto file = std::make_unique<File>(File{.scratch = this, .descriptor = descriptor});
  std::FILE* stream = ::fopencookie(
      file.get(), "w+", {.read = File::read, .write = File::write, .seek = File::seek, .close = File::close});
  if (stream == nullptr) {
    keep_failure(errno);
    ::close(descriptor);
    return nullptr;
  }
  file->stream = stream;
  files_.push_back(std::move(file));
  return stream;
}

}  // namespace tarvane

// The writer's one way to a temporary file. Outside an export (the
// benchmark's writer on its own) it is the system's plain temporary file.
extern "C" FILE* lxw_tmpfile(char* tmpdir) {
  if (tarvane::thread_scratch == nullptr) return std::tmpfile();
  return tarvane::thread_scratch->open(tmpdir);
}
