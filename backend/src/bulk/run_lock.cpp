/*
 * Marks a run as alive through an open-file-description lock on one byte of a file next to the
 * database. Taking the lock and asking about it each open that file anew and build the same byte
 * range from the run id. The lock lasts as long as the descriptor owned by the lock object, so
 * closing that descriptor is what releases it.
 */
#include "bulk/run_lock.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "db/database.hpp"

namespace tarvane::bulk {
namespace {

AppError lock_failure(int error_number) {
  return AppError::database("run lock: " + std::generic_category().message(error_number));
}

// The lock file beside the database, opened for this one use.
Result<int> open_lock_file(const db::Connection& connection) {
  const std::filesystem::path database = db::database_file(connection);
  if (database.empty()) return fail(AppError::database("run lock: the database has no file"));
  const std::filesystem::path file = database.string() + "-runs";
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return fail(lock_failure(errno));
  return descriptor;
}

// The run's one byte, written over by the run's own lock.
struct flock run_byte(std::int64_t run_id) {
  // Zeroed first because open-file-description locks require l_pid to be 0. Run 7 locks the single
  // byte at offset 7, which need not exist in the file.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(run_id);
  lock.l_len = 1;
  return lock;
}

}  // namespace

Result<RunLock> RunLock::take(const db::Connection& connection, std::int64_t run_id) {
  auto descriptor = open_lock_file(connection);
  if (!descriptor) return fail(descriptor);
  // Owns the descriptor before the lock is tried, so a refused lock still closes the file.
  RunLock taken(*descriptor);
  struct flock lock = run_byte(run_id);
  if (::fcntl(*descriptor, F_OFD_SETLK, &lock) != 0) return fail(lock_failure(errno));
  return taken;
}

RunLock::RunLock(RunLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

RunLock::~RunLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Result<bool> run_lock_held(const db::Connection& connection, std::int64_t run_id) {
  auto descriptor = open_lock_file(connection);
  if (!descriptor) return fail(descriptor);
  struct flock lock = run_byte(run_id);
  // This descriptor is a separate open file, so a lock held by this same process also shows up as
  // a conflict.
  const bool asked = ::fcntl(*descriptor, F_OFD_GETLK, &lock) == 0;
  // Saved before close, which may overwrite errno.
  const int error_number = errno;
  ::close(*descriptor);
  if (!asked) return fail(lock_failure(error_number));
  return lock.l_type != F_UNLCK;
}

}  // namespace tarvane::bulk
