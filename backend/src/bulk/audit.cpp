/*
 * Writes the log of bulk runs and reads it back. record_run comes first and yields the run id and
 * the held lock; record_step_outcome then finds each step by that id and its seq, and
 * finish_bulk_run writes the end. mark_stale_runs_interrupted relies on the same locks to tell an
 * abandoned run from a live one. The reading functions filter by profile in the SQL itself. A
 * failed database call is passed on to the caller at once.
 */
#include "bulk/audit.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "bulk/step.hpp"
#include "db/row_reader.hpp"
#include "db/statements.hpp"

namespace tarvane::bulk {
namespace {

constexpr std::string_view insert_run_sql =
    "INSERT INTO bulk_runs (profile_id, kind, target_email, target_label, started_at, finished_at, status)\n"
    "         VALUES (?1, ?2, ?3, ?4, ?5, NULL, 'running')";
// Takes no profile: a step belongs to one only through its run.
constexpr std::string_view insert_step_sql =
    "INSERT INTO bulk_steps (run_id, seq, step_kind, step_data, status)\n"
    "             VALUES (?1, ?2, ?3, ?4, 'pending')";
constexpr std::string_view update_step_sql =
    "UPDATE bulk_steps SET status = ?3, error = ?4 WHERE run_id = ?1 AND seq = ?2";
// Unlike interrupt_run_sql this has no condition on the current status, so it replaces whatever
// status the run has.
constexpr std::string_view finish_run_sql = "UPDATE bulk_runs SET status = ?2, finished_at = ?3 WHERE id = ?1";
constexpr std::string_view running_runs_sql = "SELECT id FROM bulk_runs WHERE status = 'running' ORDER BY id";
// A run that ended meanwhile keeps the status it ended with.
constexpr std::string_view interrupt_run_sql =
    "UPDATE bulk_runs SET status = 'interrupted' WHERE id = ?1 AND status = 'running'";

constexpr std::string_view count_runs_sql = "SELECT COUNT(*) FROM bulk_runs WHERE profile_id = ?1";
// The counts are taken from bulk_steps at each read, so they also show the progress of a run that
// is still going; pending steps count in step_total only. The id as second sort key gives runs
// with the same start time a fixed order, which LIMIT and OFFSET need to cut pages without
// repeating or skipping a row.
constexpr std::string_view page_runs_sql =
    "SELECT r.id, r.kind, r.target_email, r.target_label, r.started_at, r.finished_at, r.status, "
    "(SELECT COUNT(*) FROM bulk_steps s WHERE s.run_id = r.id) AS step_total, "
    "(SELECT COUNT(*) FROM bulk_steps s WHERE s.run_id = r.id AND s.status = 'failed') AS step_failed "
    "FROM bulk_runs r WHERE r.profile_id = ?1 ORDER BY r.started_at DESC, r.id DESC LIMIT ?2 OFFSET ?3";
// The join is what checks the owner, since the step rows carry no profile. A run id of another
// profile gives an empty list and no error.
constexpr std::string_view run_steps_sql =
    "SELECT s.seq, s.step_kind, s.step_data, s.status, s.error FROM bulk_steps s JOIN bulk_runs r ON r.id = "
    "s.run_id WHERE s.run_id = ?1 AND r.profile_id = ?2 ORDER BY s.seq ASC";

// The members stand in the order of the columns in page_runs_sql; change the two together.
Result<AuditRun> read_run_row(const db::Statement& row) {
  return db::read_row(row, &AuditRun::id, &AuditRun::kind, &AuditRun::target_email, &AuditRun::target_label,
                      &AuditRun::started_at, &AuditRun::finished_at, &AuditRun::status, &AuditRun::step_total,
                      &AuditRun::step_failed);
}

// The members stand in the column order of run_steps_sql.
Result<AuditStep> read_step_row(const db::Statement& row) {
  return db::read_row(row, &AuditStep::seq, &AuditStep::kind, &AuditStep::data, &AuditStep::status, &AuditStep::error);
}

}  // namespace

Result<RecordedRun> record_run(db::Connection& connection, const Uuid& profile_id, const BulkPlan& plan,
                               Instant started_at) {
  // Every failure below returns before the commit, so neither a run without its steps nor a part
  // of the steps is kept.
  auto transaction = connection.begin();
  if (!transaction) return fail(transaction);
  auto run = db::prepare_bound(connection, insert_run_sql, std::string_view(profile_id.text()),
                               bulk_kind_text(plan.kind), std::string_view(plan.target_email),
                               std::string_view(plan.target_label), std::string_view(format_rfc3339(started_at)));
  if (!run) return fail(run);
  if (auto inserted = run->run(); !inserted) return fail(inserted);
  // Must be read before the steps are inserted, because each further insert on this connection can
  // change the last row id.
  const std::int64_t run_id = connection.last_insert_rowid();
  // If the commit came first, mark_stale_runs_interrupted in another process could find the run
  // unheld and close it while it is starting.
  auto lock = RunLock::take(connection, run_id);
  if (!lock) return fail(lock);
  // The seq is the index in plan.steps, counted from 0, so three steps get 0, 1 and 2.
  // run_bulk_plan passes the same index when it records an outcome. An empty plan leaves a run
  // with no steps.
  for (std::size_t seq = 0; seq < plan.steps.size(); ++seq) {
    auto data = step_text(plan.steps[seq]);
    if (!data) return fail(data);
    auto step = db::prepare_bound(connection, insert_step_sql, run_id, static_cast<std::int64_t>(seq),
                                  kind_tag(plan.steps[seq]), std::string_view(*data));
    if (!step) return fail(step);
    if (auto inserted = step->run(); !inserted) return fail(inserted);
  }
  if (auto committed = transaction->commit(); !committed) return fail(committed);
  return RecordedRun{.id = run_id, .lock = std::move(*lock)};
}

Status record_step_outcome(db::Connection& connection, std::int64_t run_id, std::size_t seq,
                           const std::optional<std::string>& error_text) {
  auto update = db::prepare_bound(connection, update_step_sql, run_id, static_cast<std::int64_t>(seq),
                                  std::string_view(error_text ? "failed" : "done"), error_text);
  if (!update) return fail(update);
  auto changed = update->run();
  if (!changed) return fail(changed);
  // An UPDATE that matches no row succeeds in SQL, so the changed count is the only sign that the
  // step does not exist.
  if (*changed == 0) {
    return fail(AppError::internal(fmt::format("nincs ilyen bulk-lépés: run_id={}, seq={}", run_id, seq)));
  }
  return {};
}

Status finish_bulk_run(db::Connection& connection, std::int64_t run_id, std::string_view status, Instant finished_at) {
  auto update =
      db::prepare_bound(connection, finish_run_sql, run_id, status, std::string_view(format_rfc3339(finished_at)));
  if (!update) return fail(update);
  auto changed = update->run();
  if (!changed) return fail(changed);
  if (*changed == 0) return fail(AppError::internal(fmt::format("nincs ilyen bulk-futás: id={}", run_id)));
  return {};
}

Result<std::uint64_t> mark_stale_runs_interrupted(db::Connection& connection) {
  auto running = connection.prepare(running_runs_sql);
  if (!running) return fail(running);
  // The ids are gathered into a list first, so the updates in the loop do not change the rows this
  // query is still walking through.
  auto ids = db::collect_rows<std::int64_t>(*running, [](const db::Statement& row) { return row.integer(0); });
  if (!ids) return fail(ids);
  std::uint64_t closed = 0;
  for (const std::int64_t id : *ids) {
    auto held = run_lock_held(connection, id);
    if (!held) return fail(held);
    // A held lock means the run is still being carried out, here or in another process.
    if (*held) continue;
    auto update = db::prepare_bound(connection, interrupt_run_sql, id);
    if (!update) return fail(update);
    auto changed = update->run();
    if (!changed) return fail(changed);
    // Adds 0 when the run ended between the query and this update, so the total covers only runs
    // this call really closed.
    closed += *changed;
  }
  return closed;
}

std::uint32_t bulk_runs_offset(std::uint32_t page, std::uint32_t per_page) {
  // Page 0 counts as page 1. Page 3 with 50 per page gives (3 - 1) * 50 = 100. The product is made
  // in 64 bits, where two 32-bit factors always fit, so the check below sees the true value: page
  // 4294967295 with 2 per page gives 8589934588 and is cut to 4294967295.
  const std::uint64_t offset = static_cast<std::uint64_t>(std::max<std::uint32_t>(page, 1) - 1) * per_page;
  return offset > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                            : static_cast<std::uint32_t>(offset);
}

Result<std::uint32_t> count_bulk_runs(db::Connection& connection, std::string_view profile_id) {
  auto statement = db::prepare_bound(connection, count_runs_sql, profile_id);
  if (!statement) return fail(statement);
  auto more = statement->step();
  if (!more) return fail(more);
  if (!*more) return fail(AppError::database("COUNT(*) returned no row"));
  auto count = statement->integer(0);
  if (!count) return fail(count);
  // Checked before the cast, which would otherwise wrap a larger count to a wrong small one
  // without notice.
  if (*count < 0 || *count > std::numeric_limits<std::uint32_t>::max()) {
    return fail(AppError::database("run count out of range: " + std::to_string(*count)));
  }
  return static_cast<std::uint32_t>(*count);
}

Result<std::vector<AuditRun>> read_bulk_run_page(db::Connection& connection, std::string_view profile_id,
                                                 std::uint32_t page, std::uint32_t per_page) {
  auto statement = db::prepare_bound(connection, page_runs_sql, profile_id, static_cast<std::int64_t>(per_page),
                                     static_cast<std::int64_t>(bulk_runs_offset(page, per_page)));
  if (!statement) return fail(statement);
  return db::collect_rows<AuditRun>(*statement, read_run_row);
}

Result<std::vector<AuditStep>> read_bulk_run_steps(db::Connection& connection, std::int64_t run_id,
                                                   std::string_view profile_id) {
  auto statement = db::prepare_bound(connection, run_steps_sql, run_id, profile_id);
  if (!statement) return fail(statement);
  return db::collect_rows<AuditStep>(*statement, read_step_row);
}

}  // namespace tarvane::bulk
