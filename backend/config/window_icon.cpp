#include "app_config.hpp"

namespace tarvane::config {
namespace {

using Pixels = std::array<std::uint8_t, icon_size * icon_size * 4>;

// A teal tile with rounded corners and a white "T", drawn once at compile time
// so the program carries the raw pixels and no image decoder.
constexpr Pixels draw_icon() {
  Pixels pixels{};
  constexpr int radius = 6;
  for (int y = 0; y < icon_size; ++y) {
    for (int x = 0; x < icon_size; ++x) {
      const int cx = x < radius ? radius - x : (x >= icon_size - radius ? x - (icon_size - radius - 1) : 0);
      const int cy = y < radius ? radius - y : (y >= icon_size - radius ? y - (icon_size - radius - 1) : 0);
      const bool inside = cx * cx + cy * cy <= radius * radius;
      const bool bar = y >= 7 && y <= 11 && x >= 7 && x <= 24;
      const bool stem = y >= 7 && y <= 25 && x >= 14 && x <= 17;
      const std::size_t at = static_cast<std::size_t>((y * icon_size + x) * 4);
      if (!inside) continue;  // transparent corner
      const bool letter = bar || stem;
      pixels[at + 0] = letter ? 0xff : 0x0f;
      pixels[at + 1] = letter ? 0xff : 0x76;
      pixels[at + 2] = letter ? 0xff : 0x6e;
      pixels[at + 3] = 0xff;
    }
  }
  return pixels;
}

constexpr Pixels icon = draw_icon();

}  // namespace

std::span<const std::uint8_t, icon_size * icon_size * 4> window_icon_rgba() { return icon; }

}  // namespace tarvane::config
