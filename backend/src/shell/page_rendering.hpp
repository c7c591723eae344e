#pragma once
// How the web view draws its pages. The view paints on the CPU and is shown
// without GL compositing (the policy set on its settings), and the renderer
// for accelerated buffers is left out, so it sets up none of its buffers in
// this process. Composited with GL, under the software GL of most machines
// without a GPU, the web process holds the compositor's buffers and the
// drawing caches in its own memory, a hundred MiB after start, and sets up GL
// before it loads the page. The pages are forms and tables, with no 3-D, video
// or canvas, and look the same either way. Under WebDriver the stack's own
// compositing stays: its screenshots wait for a composited frame, and of an
// uncomposited view they may wait for ever.
// Header-only, so the start-up benchmark's bare window draws the same way
// without linking the program.

#include <glib.h>
#include <webkit2/webkit2.h>

namespace tarvane::shell {

// Set once before GTK starts and before any other thread runs; a value the
// user set stays.
inline void choose_page_rendering(bool automation) {
  if (!automation) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

// On the settings of each view, before it loads its first page.
inline void apply_page_rendering(WebKitSettings* settings, bool automation) {
  if (!automation)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace tarvane::shell
