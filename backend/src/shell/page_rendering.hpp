#pragma once
// How the web view draws and runs its pages. The view paints on the CPU and
// is shown without GL compositing (the policy set on its settings), and the
// renderer for accelerated buffers is left out, so it sets up none of its
// buffers in this process. Composited with GL, under the software GL of most
// machines without a GPU, the web process holds the compositor's buffers and
// the drawing caches in its own memory, a hundred MiB after start, and sets up
// GL before it loads the page. The pages are forms and tables, with no 3-D,
// video or canvas, and look the same either way. Under WebDriver the stack's
// own compositing stays: its screenshots wait for a composited frame, and of
// an uncomposited view they may wait for ever. Its layers are still painted
// on the CPU, as the window a user runs is: painted with GL, under software
// GL, the web process keeps a cache of textures that grows with each screen
// painted anew (over a large sharing map, twice what painting on the CPU
// takes).
// Header-only, so the start-up benchmark's bare window draws and runs the
// same way without linking the program.

#include <glib.h>
#include <webkit2/webkit2.h>

namespace tarvane::shell {

// How soon the web process's script engine hands a function to its
// optimizing compiler: after ten times the engine's usual count of calls and
// loop turns. The first screen runs each of its functions a few thousand
// times at most, enough at the usual count to start that compiler for a
// screen drawn once; its first use maps its code and data, 3 MiB of the web
// process. Code that stays hot (a long table, the sharing map's grid) still
// reaches it, a little later. The web process takes it from the environment.
inline constexpr const char* script_optimizing_threshold = "10000";

// Set once before GTK starts and before any other thread runs; a value the
// user set stays. The programs the window starts (the installer, a restart)
// get the environment from before this call (remember_start).
inline void choose_page_rendering(bool automation) {
  if (!automation) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
  g_setenv("JSC_thresholdForOptimizeAfterWarmUp", script_optimizing_threshold, FALSE);
}

// How often each web process reads its own memory use, to see whether it has
// grown past its limit: every five minutes rather than the engine's thirty
// seconds. The reading walks every mapping of the process, a sixth of a second
// on the page's thread for a page such as ours: every thirty seconds it was
// most of what a window left alone costs, and a stall under the user's hand.
// A page past its limit is still found and told to free its caches, later.
inline constexpr double page_memory_check_interval_s = 300;

// The context of the program's views, over the given data manager; the caller
// owns the reference.
inline WebKitWebContext* new_page_context(WebKitWebsiteDataManager* data) {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(memory, page_memory_check_interval_s);
  auto* context = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  return context;
}

// On the settings of each view, before it loads its first page.
inline void apply_page_rendering(WebKitSettings* settings, bool automation) {
  if (!automation)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace tarvane::shell
