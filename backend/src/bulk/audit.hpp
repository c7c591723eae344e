#pragma once
// The audit of bulk runs, tables `bulk_runs` and `bulk_steps`: written by
// the runner (a run and its steps recorded before anything changes on the
// server, each step's outcome, the run's end) and read back per profile. The
// log is never edited but by these writes, nor deleted.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bulk/plan.hpp"
#include "bulk/run_lock.hpp"
#include "core/app_error.hpp"
#include "core/datetime.hpp"
#include "core/uuid.hpp"
#include "db/connection.hpp"

namespace tarvane::bulk {

// A run as recorded: its id, and its lock, held until the run ends.
struct RecordedRun {
  std::int64_t id = 0;
  RunLock lock;
};

// The run row "running" and every step row "pending", all or nothing, with
// the run's lock taken before they are committed, so no other program ever
// sees the run running unheld.
Result<RecordedRun> record_run(db::Connection& connection, const Uuid& profile_id, const BulkPlan& plan,
                               Instant started_at);
// The step "done", or "failed" with its stored error text; a step that does
// not exist is `internalError`.
Status record_step_outcome(db::Connection& connection, std::int64_t run_id, std::size_t seq,
                           const std::optional<std::string>& error_text);
// Sets the final status and the finish time of a run; a run that does not
// exist is `internalError`.
Status finish_bulk_run(db::Connection& connection, std::int64_t run_id, std::string_view status, Instant finished_at);
// Closes as "interrupted" every run still "running" whose lock nobody holds:
// it belongs to a process that ended without recording the run's end. A run
// another copy of the program is running keeps its status. The number closed.
Result<std::uint64_t> mark_stale_runs_interrupted(db::Connection& connection);

// One run as the history lists it, with its step counts.
struct AuditRun {
  std::int64_t id = 0;
  std::string kind;
  std::string target_email;
  std::string target_label;
  std::string started_at;
  std::optional<std::string> finished_at;
  std::string status;
  std::int64_t step_total = 0;
  std::int64_t step_failed = 0;
};

// One recorded step; `data` is the step's stored JSON text.
struct AuditStep {
  std::int64_t seq = 0;
  std::string kind;
  std::string data;
  std::string status;
  std::optional<std::string> error;
};

// (max(page, 1) - 1) * per_page, the largest 32-bit value when it overflows.
std::uint32_t bulk_runs_offset(std::uint32_t page, std::uint32_t per_page);

// The profile's runs in all.
Result<std::uint32_t> count_bulk_runs(db::Connection& connection, std::string_view profile_id);
// One page of the profile's runs, newest first (ties by id, newest first).
Result<std::vector<AuditRun>> read_bulk_run_page(db::Connection& connection, std::string_view profile_id,
                                                 std::uint32_t page, std::uint32_t per_page);
// Every step of one of the profile's runs, in order; none for a run of
// another profile.
Result<std::vector<AuditStep>> read_bulk_run_steps(db::Connection& connection, std::int64_t run_id,
                                                   std::string_view profile_id);

}  // namespace tarvane::bulk
