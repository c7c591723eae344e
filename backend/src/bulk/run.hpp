#pragma once
// The execution of a reviewed plan as an audited run: the run and its steps
// recorded in one transaction before anything changes on the server, then
// each step's server call with no lock held, its outcome committed before the
// next step starts, progress after each recorded step, and the run closed
// with its final status; the run holds its lock (bulk/run_lock) throughout,
// so a second copy of the program started meanwhile leaves it running. A
// step that fails on the server is recorded and the run goes on; a failure
// of the local database ends it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "app/state.hpp"
#include "bulk/plan.hpp"
#include "bulk/step.hpp"
#include "core/app_error.hpp"
#include "core/datetime.hpp"
#include "core/json.hpp"
#include "core/progress.hpp"
#include "core/uuid.hpp"

namespace tarvane::bulk {

// What the steps run with: the run's own copies, so a sign-out meanwhile
// changes nothing for it. The target is used exactly as the plan holds it.
struct RunnerContext {
  api::ApiClient client;
  std::string target_email;
  std::string target_label;
};

// The server call of one step. A revokeLink whose link kind is neither
// "share" nor "upload" is `invalidRequestData` with that kind, and nothing
// is sent.
Status execute_step(const RunnerContext& context, const BulkStep& step);

using StepExecutor = std::function<Status(const BulkStep&)>;

struct BulkStepOutcome {
  BulkStep step;
  std::optional<CommandError> error;
};

struct BulkRunResult {
  std::int64_t run_id = 0;
  // "completed" or "completedWithFailures".
  std::string status;
  std::vector<BulkStepOutcome> steps;
};

// {runId, status, steps: [{step, error}]}
Json run_result_dto(const BulkRunResult& result);

// Records the plan as a run of `profile_id`, runs its steps in order through
// `execute` and closes the run. The caller holds the run guard.
Result<BulkRunResult> run_bulk_plan(DatabaseLock& db, const Uuid& profile_id, const BulkPlan& plan,
                                    const StepExecutor& execute, ProgressReporter& progress,
                                    const std::function<Instant()>& now = now_utc);

}  // namespace tarvane::bulk
