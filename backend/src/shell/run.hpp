#pragma once
// The program's start-up with a given command table (the program's own, or
// the end-to-end build's with its test commands added).

#include "app/commands.hpp"

namespace tarvane {

// The program's start-up: logging, the shell's window, the set-up step, then
// the window's event loop until the process ends.
int run(int argc, char** argv);

}  // namespace tarvane

namespace tarvane::shell {

// The flag under which a WebDriver session may drive the window.
inline constexpr std::string_view automation_flag = "--automation";

[[noreturn]] void run_with_commands(int argc, char** argv, CommandTable table);

}  // namespace tarvane::shell
