#pragma once
// The audit log of bulk runs read back, per connected profile: a page of
// runs newest first with their step counts, and every step of one run. The
// log is never edited or deleted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/state.hpp"
#include "core/app_error.hpp"
#include "core/json.hpp"

namespace tarvane {

// (max(page, 1) - 1) * per_page, the largest 32-bit value when it overflows.
std::uint32_t bulk_runs_offset(std::uint32_t page, std::uint32_t per_page);

// A stored step error read back; text that is not such an object is an
// internalError carrying the text itself as message and detail.
CommandError stored_command_error(std::string_view text);

Result<Json> list_bulk_runs(AppState& state, std::uint32_t page, std::uint32_t per_page);
Result<Json> list_bulk_run_steps(AppState& state, std::int64_t run_id);

}  // namespace tarvane
