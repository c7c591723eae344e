#include "shell/window_size.hpp"

#include <algorithm>
#include <cmath>

#include "config/app_config.hpp"

namespace tarvane::shell {
namespace {

// The font resolution at which the web view draws the page unscaled.
constexpr double unscaled_dpi = 96.0;

double text_scale(GdkScreen* screen) {
  const double dpi = gdk_screen_get_resolution(screen);  // -1 when the desktop sets none
  return dpi > 0 ? dpi / unscaled_dpi : 1.0;
}

WindowSize screen_room(GdkScreen* screen) {
  GdkDisplay* display = gdk_screen_get_display(screen);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return {};  // no screen known: the sizes as configured
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return {area.width, area.height};
}

// Never below the configured size, so at scale 1 the window is as configured.
int scaled(int size, double scale, int room) {
  const int wanted = static_cast<int>(std::ceil(size * scale));
  return std::max(size, std::min(wanted, room));
}

void set_minimum(GtkWindow* window, double scale, WindowSize room) {
  const config::WindowOptions& options = config::main_window;
  const WindowSize minimum =
      window_size_for({static_cast<int>(options.min_width), static_cast<int>(options.min_height)}, scale, room);
  GdkGeometry hints{};
  hints.min_width = minimum.width;
  hints.min_height = minimum.height;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
}

void on_resolution_changed(GdkScreen* screen, GParamSpec*, gpointer window) {
  set_minimum(GTK_WINDOW(window), text_scale(screen), screen_room(screen));
}

}  // namespace

WindowSize window_size_for(WindowSize page, double text_scale, WindowSize room) {
  const double scale = std::max(text_scale, 1.0);  // smaller text leaves the page more room as it is
  return {scaled(page.width, scale, room.width), scaled(page.height, scale, room.height)};
}

void size_for_text_scale(GtkWindow* window) {
  GdkScreen* screen = gtk_window_get_screen(window);
  const double scale = text_scale(screen);
  const WindowSize room = screen_room(screen);
  const config::WindowOptions& options = config::main_window;
  const WindowSize initial =
      window_size_for({static_cast<int>(options.width), static_cast<int>(options.height)}, scale, room);
  gtk_window_set_default_size(window, initial.width, initial.height);
  set_minimum(window, scale, room);
  g_signal_connect_object(screen, "notify::resolution", G_CALLBACK(on_resolution_changed), window, G_CONNECT_DEFAULT);
}

}  // namespace tarvane::shell
