#include "app_config.hpp"
#include "updater_build_settings.hpp"

namespace tarvane::config {

// The minisign public-key file is a comment line and a key line, which makes
// its base64 text exactly this long.
static_assert(build::updater_public_key.size() == 152, "the updater key must be 152 characters of base64");

const UpdaterSettings& updater_settings() {
  static const UpdaterSettings settings{
      .endpoint = build::updater_endpoint,
      .public_key = build::updater_public_key,
      .installer_args = {"/VERYSILENT", "/NORESTART"},
  };
  return settings;
}

}  // namespace tarvane::config
