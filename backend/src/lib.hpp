#pragma once
// The road from the process entry to the running program.

#include <filesystem>
#include <memory>

#include "app/state.hpp"
#include "core/app_error.hpp"

namespace tarvane {

inline constexpr std::string_view database_file_name = "tarvane-admin.db";

// Logging from TARVANE_LOG and NO_COLOR, then the start-up line.
void install_logging();

// $XDG_DATA_HOME/ro.tarvane-hub.admin, or ~/.local/share/ro.tarvane-hub.admin.
Result<std::filesystem::path> resolve_data_dir();

// Prepares the data directory and the database, closes runs an earlier
// process left open, and builds the shared state.
Result<std::shared_ptr<AppState>> setup_app(const std::filesystem::path& data_dir);

}  // namespace tarvane
