#pragma once
// The shell's plug-in operations that the interface calls, keyed
// "<plugin>|<operation>". Which of them a window may call is decided by its
// grants before they run (CallRouter).

#include <gtk/gtk.h>

#include "shell/call_router.hpp"

namespace tarvane::shell {

// The program's arguments, kept for a restart with the same ones.
void remember_arguments(int argc, char** argv);

void add_app_plugin(PluginTable& table);
void add_dialog_plugin(PluginTable& table, GtkWindow* parent);
void add_process_plugin(PluginTable& table);
// Check, download and install, with the built-in endpoint and key.
void add_updater_plugin(PluginTable& table);

// The refusal text for a plug-in argument, in the dispatcher's own form.
std::string invalid_plugin_args_text(std::string_view key, std::string_view operation, std::string_view reason);

}  // namespace tarvane::shell
