#pragma once
// The audit log of bulk runs read back, per connected profile: a page of
// runs newest first with their step counts, and every step of one run, as
// the interface reads them. The rows are kept by bulk/audit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/state.hpp"
#include "bulk/audit.hpp"
#include "core/app_error.hpp"
#include "core/json.hpp"

namespace tarvane {

// A stored step error read back; text that is not such an object is an
// internalError carrying the text itself as message and detail.
CommandError stored_command_error(std::string_view text);

// {id, kind, targetEmail, targetLabel, startedAt, finishedAt, status,
// stepTotal, stepFailed}, the counts as their low 32 bits.
Json audit_run_dto(const bulk::AuditRun& run);
// {seq, step (null when the stored step no longer reads), kind, status, error}
Json audit_step_dto(const bulk::AuditStep& row);

Result<Json> list_bulk_runs(AppState& state, std::uint32_t page, std::uint32_t per_page);
Result<Json> list_bulk_run_steps(AppState& state, std::int64_t run_id);

}  // namespace tarvane
