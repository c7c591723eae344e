#pragma once
// The window's sizes as the page needs them: the web view draws the page at
// the desktop's text scale, so a window of the configured size would give the
// page that much fewer of its own pixels, and a layout whole at scale 1 would
// be cut.

#include <gtk/gtk.h>

namespace tarvane::shell {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The window size that gives the page `page` of its own pixels at
// `text_scale`, no larger than the screen's free area `room` and never
// smaller than `page` itself.
WindowSize window_size_for(WindowSize page, double text_scale, WindowSize room);

// Sets the window's default and minimum sizes so the page has the configured
// room at the desktop's text scale, and keeps the minimum so when the scale
// changes while the program runs.
void size_for_text_scale(GtkWindow* window);

}  // namespace tarvane::shell
