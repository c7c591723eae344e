/*
 * Pins the built-in configuration that the shell relies on: which plug-in operations a window may
 * call, the form of the updater settings, and the window icon's pixel data. Each test reads the
 * values through the config functions and compares them with fixed expectations, so a deliberate
 * change to the configuration has to be made here as well.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>

#include "config/app_config.hpp"

using namespace tarvane;

TEST(Configuration, GrantsHoldTheInterfacesOperationsAndNoWindowChanges) {
  auto grants = config::granted_plugin_operations();
  EXPECT_EQ(grants.size(), 99u);
  // Sorting a copy puts equal names side by side, so adjacent_find sees a duplicate wherever it
  // stood in the list.
  std::vector<std::string_view> sorted(grants.begin(), grants.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a grant is listed twice";

  for (const char* used : {"app|version", "updater|check", "updater|download", "updater|install", "process|restart",
                           "dialog|open", "dialog|save"}) {
    EXPECT_TRUE(config::is_granted("main", used)) << used;
    // A grant belongs to a window label as well as an operation: the same name is refused for a
    // window not called main.
    EXPECT_FALSE(config::is_granted("other", used)) << used;
  }
  for (const char* refused : {"window|set_title", "window|set_size", "window|set_position", "window|close",
                              "dialog|message", "dialog|ask", "dialog|confirm", "process|exit"}) {
    EXPECT_FALSE(config::is_granted("main", refused)) << refused;
  }
}

TEST(Configuration, UpdaterSettingsHaveTheirForm) {
  const config::UpdaterSettings& updater = config::updater_settings();
  EXPECT_TRUE(updater.endpoint.starts_with("https://"));
  EXPECT_TRUE(updater.endpoint.ends_with("/tarvane-admin/latest.json"));
  EXPECT_EQ(updater.installer_args[0], "/VERYSILENT");
  EXPECT_EQ(updater.installer_args[1], "/NORESTART");

  // The key is the base64 text of a minisign public-key file.
  ASSERT_EQ(updater.public_key.size(), 152u);
  // Base64 turns 4 characters into at most 3 bytes, so 152 characters give at most 114 and this
  // buffer cannot be too small.
  std::string file(152, '\0');
  std::size_t length = 0;
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(file.data()), file.size(), updater.public_key.data(),
                              updater.public_key.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  file.resize(length);
  EXPECT_EQ(file.rfind("untrusted comment: ", 0), 0u);
  EXPECT_NE(file.find("\nRW"), std::string::npos);
}

TEST(Configuration, IconIsRawPixels) {
  auto icon = config::window_icon_rgba();
  // 32 by 32 pixels of 4 bytes make 4096; the alpha byte of the pixel at row 16, column 16 is at
  // (16 * 32 + 16) * 4 + 3 = 2115.
  EXPECT_EQ(icon.size(), 4096u);
  // Opaque pixels inside, transparent corners.
  EXPECT_EQ(icon[(16 * 32 + 16) * 4 + 3], 0xff);
  EXPECT_EQ(icon[3], 0x00);
}
