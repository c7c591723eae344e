/*
 * Decides which plug-in operations a page may call, from one compile-time table of
 * "<plugin>|<operation>" texts. The check compares the window label with that of main_window first
 * and then looks for an exact match in the table, so an operation that is not listed is refused.
 * The same table is also handed out whole, as a read-only view. Nothing here changes at run time,
 * so the functions may be called in any order.
 */
#include <algorithm>

#include "app_config.hpp"

namespace tarvane::config {
namespace {

// The capability of the window "main": the core group's default set, the two
// file dialogs, restart, and the updater's default set. Window-changing
// operations are left out on purpose: the window's own frame serves for them.
constexpr std::string_view grants[] = {
    // application
    "app|name",
    "app|version",
    "app|identifier",
    "app|bundle_type",
    "app|shell_version",
    "app|supports_multiple_windows",
    "app|register_listener",
    "app|remove_listener",
    // file dialogs
    "dialog|open",
    "dialog|save",
    // events
    "event|emit",
    "event|emit_to",
    "event|listen",
    "event|unlisten",
    // images
    "image|new",
    "image|from_bytes",
    "image|from_path",
    "image|rgba",
    "image|size",
    // menus
    "menu|new",
    "menu|create_default",
    "menu|append",
    "menu|prepend",
    "menu|insert",
    "menu|items",
    "menu|get",
    "menu|text",
    "menu|is_checked",
    "menu|is_enabled",
    "menu|accelerator",
    "menu|set_text",
    "menu|set_icon",
    "menu|set_accelerator",
    "menu|set_checked",
    "menu|set_enabled",
    "menu|popup",
    "menu|set_as_app_menu",
    "menu|set_as_window_menu",
    "menu|set_as_help_menu",
    "menu|set_as_windows_menu",
    "menu|icon",
    // paths
    "path|basename",
    "path|dirname",
    "path|extname",
    "path|is_absolute",
    "path|join",
    "path|normalize",
    "path|resolve",
    "path|resolve_directory",
    // process
    "process|restart",
    // resources
    "resources|close",
    // tray
    "tray|new",
    "tray|get_by_id",
    "tray|remove_by_id",
    "tray|set_icon",
    "tray|set_icon_as_template",
    "tray|set_menu",
    "tray|set_title",
    "tray|set_tooltip",
    "tray|set_visible",
    "tray|set_show_menu_on_left_click",
    "tray|set_menu_on_left_click",
    "tray|set_temp_dir_path",
    // updater
    "updater|check",
    "updater|download",
    "updater|install",
    "updater|download_and_install",
    // web views
    "webview|get_all_webviews",
    "webview|webview_position",
    "webview|webview_size",
    "webview|toggle_devtools",
    // windows: queries only, apart from toggling maximisation
    "window|get_all_windows",
    "window|scale_factor",
    "window|inner_position",
    "window|outer_position",
    "window|inner_size",
    "window|outer_size",
    "window|is_fullscreen",
    "window|is_minimized",
    "window|is_maximized",
    "window|is_focused",
    "window|is_decorated",
    "window|is_resizable",
    "window|is_maximizable",
    "window|is_minimizable",
    "window|is_closable",
    "window|is_visible",
    "window|is_enabled",
    "window|is_always_on_top",
    "window|is_visible_on_all_workspaces",
    "window|is_content_protected",
    "window|title",
    "window|theme",
    "window|current_monitor",
    "window|primary_monitor",
    "window|monitor_from_point",
    "window|available_monitors",
    "window|cursor_position",
    "window|toggle_maximize",
};

}  // namespace

// The view points into the constant table, which lives as long as the program, so a caller may
// keep it without copying.
std::span<const std::string_view> granted_plugin_operations() { return grants; }

// Matching is exact, with no wildcards and no folding of case: for "main", "dialog|open" is
// granted, while "Dialog|open", "dialog|" and an empty text are not.
bool is_granted(std::string_view window_label, std::string_view plugin_operation) {
  // The table belongs to this one window. Another label is refused before the search, even for a
  // listed operation.
  if (window_label != main_window.label) return false;
  // A plain scan from front to back, so the entries can stay grouped by topic and need no sorting.
  return std::find(std::begin(grants), std::end(grants), plugin_operation) != std::end(grants);
}

}  // namespace tarvane::config
