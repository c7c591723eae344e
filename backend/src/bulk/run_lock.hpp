#pragma once
// A running bulk run's sign of life, for every copy of the program open on
// the same database: the run holds a write lock on the byte at its id's
// offset of the file beside the database ("tarvane-admin.db-runs"), from
// before its row is committed until its end. The lock belongs to the run's
// own open file, so it ends with the run, or with its process however that
// ends: a run recorded "running" whose byte nobody holds was cut short.

#include <cstdint>

#include "core/app_error.hpp"
#include "db/connection.hpp"

namespace tarvane::bulk {

class RunLock {
 public:
  // The lock of run `run_id` of the database `connection` is open on;
  // `databaseError` with the system's text when it cannot be had.
  static Result<RunLock> take(const db::Connection& connection, std::int64_t run_id);

  RunLock(RunLock&& other) noexcept;
  RunLock& operator=(RunLock&&) = delete;
  ~RunLock();

 private:
  explicit RunLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

// Whether a living run holds the lock of run `run_id`.
Result<bool> run_lock_held(const db::Connection& connection, std::int64_t run_id);

}  // namespace tarvane::bulk
