// The updater settings of the update suite's programs, linked in place of the
// built-in ones: the release server and its key are the suite's own, made
// for each run, so the suite's environment names them. Everything else of
// these programs is the program as it is built.

#include <cstdlib>

#include "config/app_config.hpp"

namespace tarvane::config {
namespace {

std::string_view from_environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

const UpdaterSettings& updater_settings() {
  static const UpdaterSettings settings{
      .endpoint = from_environment("TARVANE_UPDATER_ENDPOINT"),
      .public_key = from_environment("TARVANE_UPDATER_PUBKEY"),
      .installer_args = {"/VERYSILENT", "/NORESTART"},
  };
  return settings;
}

}  // namespace tarvane::config
