#pragma once
// The program's one built-in configuration: who it is, its window, the policy
// its page runs under, the plug-in operations the page may call, and the
// updater's settings. Nothing here is read from a file or changed at run time.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "product.hpp"

namespace tarvane::config {

inline constexpr std::string_view product_name = product::name;
inline constexpr std::string_view identifier = product::identifier;
inline constexpr std::string_view package_name = product::package_name;
inline constexpr std::string_view description = "Tarvane Admin — admin client for Seafile";

struct WindowOptions {
  std::string_view label;
  std::string_view url;  // an application path on the program's own origin
  std::string_view title;
  double width;
  double height;
  double min_width;
  double min_height;
  bool resizable;
  bool decorations;
  bool visible;
  bool incognito;  // off: the page's storage (the chosen language) is kept
};

inline constexpr WindowOptions main_window{
    .label = "main",
    .url = "index.html",
    .title = product_name,
    .width = 1280,
    .height = 800,
    .min_width = 1024,
    .min_height = 640,
    .resizable = true,
    .decorations = true,
    .visible = true,
    .incognito = false,
};

// Everything loads from the program's own origin; images may be data URLs;
// styles inside the page are allowed.
inline constexpr std::string_view content_security_policy =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'";

// Plug-in operations the window "main" may call from the program's own
// origin, as "<plugin>|<operation>".
std::span<const std::string_view> granted_plugin_operations();
bool is_granted(std::string_view window_label, std::string_view plugin_operation);

struct UpdaterSettings {
  std::string_view endpoint;
  std::string_view public_key;  // base64 of a minisign public-key file
  std::array<std::string_view, 2> installer_args;
};
const UpdaterSettings& updater_settings();

// The default window icon: 32 × 32 pixels, red, green, blue, alpha, row by row.
inline constexpr int icon_size = 32;
std::span<const std::uint8_t, icon_size * icon_size * 4> window_icon_rgba();

}  // namespace tarvane::config
