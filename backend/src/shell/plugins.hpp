#pragma once
// The shell's plug-in operations that the interface calls, keyed
// "<plugin>|<operation>". Which of them a window may call is decided by its
// grants before they run (CallRouter).

#include <gtk/gtk.h>

#include "shell/call_router.hpp"
#include "updater/installer.hpp"

namespace tarvane::shell {

// The program's arguments and environment as it started, before the window
// sets variables of its own for its web processes: a restart starts with the
// same ones, and the installer with that environment, so neither takes the
// window's settings for the user's. The desktop's launch tokens
// (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN) are left out: they belong to the
// launch that has ended.
void remember_start(int argc, char** argv);
const updater::Environment& start_environment();

void add_app_plugin(PluginTable& table);
void add_dialog_plugin(PluginTable& table, GtkWindow* parent);
void add_process_plugin(PluginTable& table);
// Check, download and install, with the built-in endpoint and key.
void add_updater_plugin(PluginTable& table);

// The refusal text for a plug-in argument, in the dispatcher's own form.
std::string invalid_plugin_args_text(std::string_view key, std::string_view operation, std::string_view reason);

}  // namespace tarvane::shell
