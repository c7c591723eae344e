/*
 * Carries out a bulk plan step by step and keeps its audit up to date. run_bulk_plan records the
 * whole plan first, then runs each step through the executor it is given, stores the outcome and
 * reports progress, and finally writes the end of the run. execute_step makes the server call for
 * one step, and run_result_dto turns the collected outcomes into JSON. A failed step is noted and
 * the run goes on, but a failure to write the audit ends it.
 */
#include "bulk/run.hpp"

#include <limits>

#include "api/admin_groups.hpp"
#include "api/admin_libraries.hpp"
#include "api/admin_links.hpp"
#include "api/admin_shares.hpp"
#include "api/admin_users.hpp"
#include "app/commands.hpp"
#include "bulk/audit.hpp"

namespace tarvane::bulk {
namespace {

// One overload for each kind of step, picked by std::visit in execute_step; a kind without a
// matching overload does not compile. The user acted on comes from the context, not from the step.
struct StepCall {
  const RunnerContext& context;

  Status operator()(const RemoveFromGroup& step) const {
    return api::admin_remove_group_member(context.client, step.group_id, context.target_email);
  }
  Status operator()(const RevokeShare& step) const {
    return api::admin_delete_share(context.client, step.repo_id,
                                   api::ShareTarget::user(context.target_email, context.target_label));
  }
  Status operator()(const TransferLibrary& step) const {
    auto updated = api::admin_update_library(context.client, step.repo_id,
                                             api::LibraryUpdate{.owner = step.new_owner, .reshare = step.reshare});
    if (!updated) return fail(updated);
    return {};
  }
  // The link kind is plain text, so a value other than "share" or "upload" is refused with that
  // value in the error, before any request is made.
  Status operator()(const RevokeLink& step) const {
    if (step.link_kind == "share") return api::admin_delete_link(context.client, api::LinkKind::share, step.token);
    if (step.link_kind == "upload") return api::admin_delete_link(context.client, api::LinkKind::upload, step.token);
    return fail(ErrorCode::invalidRequestData, step.link_kind);
  }
  Status operator()(const Deactivate&) const {
    auto updated = api::admin_update_user(context.client, context.target_email, api::UserChanges{.is_active = false});
    if (!updated) return fail(updated);
    return {};
  }
  Status operator()(const AddToGroup& step) const {
    auto added = api::admin_add_group_members(context.client, step.group_id, {context.target_email});
    if (!added) return fail(added);
    // A request that went through does not yet settle the step: its answer is checked here, and
    // this status becomes the outcome.
    return api::ensure_member_added(std::move(*added));
  }
};

// The error text is made before the database is locked, so the lock is held just for the write. No
// error means the step is recorded as done.
Status record_outcome(DatabaseLock& db, std::int64_t run_id, std::size_t seq,
                      const std::optional<CommandError>& error) {
  std::optional<std::string> error_text;
  if (error) {
    auto text = compact_text(command_error_object(*error));
    if (!text) return fail(text);
    error_text = std::move(*text);
  }
  auto connection = db.lock();
  if (!connection) return fail(connection);
  return record_step_outcome(**connection, run_id, seq, error_text);
}

std::uint32_t saturated_count(std::size_t count) {
  return count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                           : static_cast<std::uint32_t>(count);
}

}  // namespace

Status execute_step(const RunnerContext& context, const BulkStep& step) {
  return std::visit(StepCall{context}, step.change);
}

Json run_result_dto(const BulkRunResult& result) {
  Json steps = Json::array();
  for (const BulkStepOutcome& outcome : result.steps) {
    Json entry = Json::object();
    entry["step"] = step_dto(outcome.step);
    write_command_error_field(entry, "error", outcome.error);
    steps.push_back(std::move(entry));
  }
  return Json{{"runId", result.run_id}, {"status", result.status}, {"steps", std::move(steps)}};
}

Result<BulkRunResult> run_bulk_plan(DatabaseLock& db, const Uuid& profile_id, const BulkPlan& plan,
                                    const StepExecutor& execute, ProgressReporter& progress,
                                    const std::function<Instant()>& now) {
  const Instant started_at = now();
  // Declared outside the block so that the run's lock lives until this function returns, while the
  // database lock taken inside is released before the first step starts.
  std::optional<RecordedRun> run;
  {
    auto connection = db.lock();
    if (!connection) return fail(connection);
    auto recorded = record_run(**connection, profile_id, plan, started_at);
    if (!recorded) return fail(recorded);
    run.emplace(std::move(*recorded));
  }
  const std::int64_t run_id = run->id;

  progress.phase("bulk.executing", saturated_count(plan.steps.size()));
  BulkRunResult result{.run_id = run_id, .status = "completed", .steps = {}};
  result.steps.reserve(plan.steps.size());
  for (std::size_t seq = 0; seq < plan.steps.size(); ++seq) {
    const BulkStep& step = plan.steps[seq];
    auto done = execute(step);
    std::optional<CommandError> error = error_of(done);
    // Stored before the next step starts, so the audit lags by one step at most. If this write
    // fails, the later steps are not run and stay pending, and the run keeps the status "running".
    if (auto recorded = record_outcome(db, run_id, seq, error); !recorded) return fail(recorded);
    progress.advance();
    // Never set back by a later success: with three steps of which the second fails, all three run
    // and the status is "completedWithFailures".
    if (error) result.status = "completedWithFailures";
    result.steps.push_back(BulkStepOutcome{step, std::move(error)});
  }
  progress.flush();

  auto connection = db.lock();
  if (!connection) return fail(connection);
  // The clock is read again for the finish time. The run's lock is still held here, so the run
  // cannot be taken for an abandoned one before its final status is written.
  if (auto finished = finish_bulk_run(**connection, run_id, result.status, now()); !finished) return fail(finished);
  return result;
}

}  // namespace tarvane::bulk
