/*
 * Puts a file in place by writing a temporary one, flushing it and renaming it onto the target.
 * The steps run strictly in that order, and the first failure is returned while a guard object
 * removes the temporary file. System calls report through errno, which is copied before another
 * call can overwrite it.
 */
#include "commands/report_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "api/partial_file.hpp"
#include "core/uuid.hpp"

namespace tarvane {
namespace {

// Creates the file, or empties a leftover of the same name.
Status create_empty(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return fail(os_write_failure(errno));
  ::close(descriptor);
  return {};
}

Status flush_to_disk(const std::filesystem::path& file) {
  // A descriptor opened for reading is enough: fsync flushes the file's data, whichever descriptor
  // wrote it.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return fail(os_write_failure(errno));
  const bool synced = ::fsync(descriptor) == 0;
  // Saved before close, which may set errno itself.
  const int sync_error = errno;
  ::close(descriptor);
  if (!synced) return fail(os_write_failure(sync_error));
  return {};
}

Status move_onto(const std::filesystem::path& file, const std::filesystem::path& target) {
  std::error_code error;
  // The rename replaces an existing target in one step; the error_code form reports a failure
  // instead of throwing.
  std::filesystem::rename(file, target, error);
  if (error) return fail(ErrorCode::reportWriteFailed, error.message());
  return {};
}

// Removes the temporary file on every way out but a finished move.
struct RemovedUnlessMoved {
  std::filesystem::path file;
  bool moved = false;
  ~RemovedUnlessMoved() {
    if (moved) return;
    // The failure that stopped the write is what the caller reports.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
};

}  // namespace

AppError os_write_failure(int error_number) {
  return AppError::with_text(ErrorCode::reportWriteFailed, std::generic_category().message(error_number));
}

Status write_file_bytes(const std::filesystem::path& file, std::string_view bytes) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) return fail(os_write_failure(errno));
  while (!bytes.empty()) {
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int write_error = errno;
      ::close(descriptor);
      return fail(os_write_failure(write_error));
    }
    // A write may take only part: if 4 of 10 bytes are accepted, the next round offers the
    // remaining 6. Empty input skips the loop and leaves an empty file.
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  // Some file systems report a failed write only on close, so its result counts too.
  if (::close(descriptor) != 0) return fail(os_write_failure(errno));
  return {};
}

Status write_beside_then_move(const std::filesystem::path& target,
                              const std::function<Status(const std::filesystem::path& file)>& write) {
  auto id = Uuid::random();
  if (!id) return fail(id);
  // The guard exists before the file does, so a failure in any later step passes through its
  // destructor.
  RemovedUnlessMoved temporary{api::partial_download_path(target, id->text())};
  if (auto created = create_empty(temporary.file); !created) return created;
  if (auto written = write(temporary.file); !written) return written;
  if (auto flushed = flush_to_disk(temporary.file); !flushed) return flushed;
  if (auto moved = move_onto(temporary.file, target); !moved) return moved;
  // Set only after the rename succeeded, when the temporary name no longer exists and there is
  // nothing to remove.
  temporary.moved = true;
  return {};
}

}  // namespace tarvane
