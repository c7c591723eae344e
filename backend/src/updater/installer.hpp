#pragma once
// Running a verified update package and starting the program afresh.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/app_error.hpp"

namespace tarvane::updater {

// An environment as "NAME=value" texts.
using Environment = std::vector<std::string>;

// Writes the package to a new file in a fresh directory that only this user
// can enter, runs it with `arguments` and `environment`, waits for it, and
// removes both. Fails when the installer cannot be written or started or
// exits with a status other than 0. Once one has succeeded, a restart starts
// the program it installed: the launcher an update package leaves in the
// user's home (~/.local/bin/tarvane-admin, which starts the version installed
// last).
Status run_installer(std::span<const std::uint8_t> package, const std::vector<std::string>& arguments,
                     const Environment& environment);

// Replaces the running image with a fresh start of the program with
// `arguments` (the first one is the program's name) and `environment`: the
// launcher of the version an installer of this process put in place, or,
// when none has run, the very file this process runs. Returns only on
// failure.
Status restart_program(const std::vector<std::string>& arguments, const Environment& environment);

}  // namespace tarvane::updater
