/*
 * Checks with a table of cases how window_size_for() turns the page's size, the text scale and the
 * free screen room into a window size.
 */
#include "shell/window_size.hpp"

#include <gtest/gtest.h>

namespace tarvane::shell {
namespace {

struct SizeCase {
  const char* what;
  double text_scale;
  WindowSize room;
  WindowSize expected;
};

TEST(WindowSize, GivesThePageItsRoomAtTheTextScaleWithinTheScreen) {
  const WindowSize page{1280, 800};
  const SizeCase cases[] = {
      {"text at its own size", 1.0, {1920, 1080}, {1280, 800}},
      {"large text on a screen with room", 1.5, {2560, 1440}, {1920, 1200}},
      {"large text on a screen without the height", 1.5, {1920, 1080}, {1920, 1080}},
      {"a screen smaller than the page: the page's own size", 1.5, {1024, 600}, {1280, 800}},
      {"small text: the page has more room as it is", 0.8, {1920, 1080}, {1280, 800}},
  };
  // At scale 1.5 the page wants 1280 * 1.5 = 1920 by 800 * 1.5 = 1200. A room 1080 high cuts the
  // height to 1080, but neither a small room nor a scale below 1 takes the window under 1280 by
  // 800.
  for (const SizeCase& each : cases) {
    const WindowSize got = window_size_for(page, each.text_scale, each.room);
    EXPECT_EQ(got.width, each.expected.width) << each.what;
    EXPECT_EQ(got.height, each.expected.height) << each.what;
  }
}

}  // namespace
}  // namespace tarvane::shell
