#pragma once
// Running a verified update package and starting the program afresh.

#include <chrono>
#include <string>
#include <vector>

#include "core/app_error.hpp"
#include "updater/update_folder.hpp"

namespace tarvane::updater {

// Long enough for an install on a slow disk; an installer still running
// then is stuck.
inline constexpr std::chrono::seconds installer_time_limit{600};

// The status an update package ends with when the disk has no room for it.
inline constexpr int installer_disk_full_status = 28;

// Runs the package in `folder` with `arguments` and `environment`, its
// temporary files (TMPDIR) in that folder too, and waits for it to exit.
// Fails when it cannot be started, exits with a status other than 0, ends by
// a signal, or runs past `time_limit` (it is then stopped with everything it
// started). Once one has succeeded, a restart starts the program it
// installed: the launcher an update package leaves in the user's home
// (~/.local/bin/tarvane-admin, which starts the version installed last).
Status run_installer(const UpdateFolder& folder, const std::vector<std::string>& arguments,
                     const Environment& environment, std::chrono::milliseconds time_limit = installer_time_limit);

// Replaces the running image with a fresh start of the program with
// `arguments` (the first one is the program's name) and `environment`: the
// launcher of the version an installer of this process put in place, or,
// when none has run, the very file this process runs. Returns only on
// failure.
Status restart_program(const std::vector<std::string>& arguments, const Environment& environment);

}  // namespace tarvane::updater
