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

// Creates the window, shows it and starts loading the interface. The window
// lives until the process ends; closing it ends the process.
Status open_main_window(const WindowSetup& setup);

}  // namespace tarvane::shell
