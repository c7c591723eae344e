#pragma once
// The onboarding and offboarding commands: the two plans, the execution of
// a reviewed plan as an audited run, and the run log.

#include "app/commands.hpp"
#include "app/state.hpp"
#include "bulk/plan.hpp"
#include "core/channel.hpp"
#include "core/json.hpp"

namespace tarvane {

// Runs the plan exactly as received, one run at a time in the whole program:
// a second call while one runs is `bulkAlreadyRunning`.
Result<Json> execute_bulk_plan(AppState& state, const bulk::BulkPlan& plan, const Channel& on_progress);

void register_bulk_commands(CommandTable& table);

}  // namespace tarvane
