#pragma once
// The program's command table: every area's commands registered in one place.

#include "app/commands.hpp"

namespace tarvane {

// Every command of the program.
CommandTable build_command_table();

}  // namespace tarvane
