#pragma once
// The window "main" with the web view that shows the embedded interface.

#include <filesystem>
#include <optional>

#include "app/commands.hpp"
#include "shell/context.hpp"

namespace tarvane::shell {

struct WindowSetup {
  const ShellContext& context;
  Dispatcher& dispatcher;
  // Where the web view keeps its storage; none keeps it in memory.
  std::optional<std::filesystem::path> storage_dir;
  // Started by the WebDriver: the session may drive the main view.
  bool automation = false;
};

// Names the program after its identifier, the name of its desktop entry, so
// the desktop groups the window under the launcher and shows the launcher's
// icon for it (the X11 window instance and class, the Wayland application
// id). Called before GTK starts, which otherwise names it after the program
// file.
void name_program();

// Creates the window, shows it and starts loading the interface. The window
// lives until the process ends; closing it ends the process.
Status open_main_window(const WindowSetup& setup);

}  // namespace tarvane::shell
