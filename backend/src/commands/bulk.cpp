/*
 * Runs a reviewed plan against the connected server and registers the bulk commands. Execution
 * first takes the run guard, then the active connection, and then lets the bulk runner call back
 * for each step's server request while it reports progress.
 */
#include "commands/bulk.hpp"

#include "bulk/run.hpp"
#include "commands/bulk_history.hpp"
#include "commands/bulk_plans.hpp"
#include "core/arguments.hpp"
#include "core/identity.hpp"
#include "core/progress.hpp"

namespace tarvane {

Result<Json> execute_bulk_plan(AppState& state, const bulk::BulkPlan& plan, const Channel& on_progress) {
  // Does not wait: a second call during a run fails at once. The guard lives until this function
  // returns, so it covers the whole run, as run_bulk_plan requires.
  auto guard = state.bulk_lock->try_acquire();
  if (!guard) return fail(ErrorCode::bulkAlreadyRunning);
  auto connection = active_connection(state);
  if (!connection) return fail(connection);
  const bulk::RunnerContext context{std::move(connection->client), plan.target_email, plan.target_label};
  ProgressReporter progress(on_progress);
  // The step callback refers to the local context, which outlives the run because the run ends
  // before this function returns.
  auto result = bulk::run_bulk_plan(
      *state.db, connection->profile_id, plan,
      [&context](const bulk::BulkStep& step) { return bulk::execute_step(context, step); }, progress);
  // Steps refused by the server do not lead here; they are listed in the result under the status
  // "completedWithFailures".
  if (!result) return fail(result);
  return bulk::run_result_dto(*result);
}

void register_bulk_commands(CommandTable& table) {
  const arg::Checked account{require_identifier, arg::Text{"email"}};
  table.add_server_command("plan_offboarding", plan_offboarding, account, arg::Text{"targetLabel"},
                           arg::Checked{checked_new_owner, arg::OptionalText{"newOwner"}}, arg::Boolean{"reshare"});
  table.add_server_command("plan_onboarding", plan_onboarding, account, arg::Text{"targetLabel"},
                           arg::Record<GroupPicks>{"groups"});
  table.add("execute_bulk_plan", execute_bulk_plan, arg::Record<bulk::BulkPlan>{"plan"}, arg::Progress{"onProgress"});
  table.add("list_bulk_runs", list_bulk_runs, arg::Count{"page"}, arg::Count{"perPage"});
  table.add("list_bulk_run_steps", list_bulk_run_steps, arg::Integer{"runId"});
}

}  // namespace tarvane
