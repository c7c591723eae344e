/*
 * Builds the updater from the built-in settings and puts its three operations into the plug-in
 * table. The saved start environment is passed on to the installer, so remember_start must have
 * run before this.
 */
#include "config/app_config.hpp"
#include "core/logging.hpp"
#include "shell/plugins.hpp"
#include "shell/updater_plugin.hpp"

namespace tarvane::shell {

void add_updater_plugin(PluginTable& table) {
  const config::UpdaterSettings& settings = config::updater_settings();
  auto updater = updater::Updater::create(updater::UpdaterConfig{
      .endpoint = std::string(settings.endpoint),
      .public_key = std::string(settings.public_key),
      .installer_args = {settings.installer_args.begin(), settings.installer_args.end()},
      .installer_environment = start_environment(),
      .current_version = std::string(product::version()),
  });
  if (!updater) {
    // A build with unusable updater settings still runs; its update calls
    // answer with the reason.
    log::warn("tarvane_admin_lib::shell", "a frissítő nem indítható", {{"error", updater.error().message()}});
    // The failure is turned into JSON once and copied into each handler, under the same three
    // names that a working updater would fill, so a call gets the same answer whenever it comes.
    const Json failure = command_error_to_json(updater.error().to_command_error());
    for (const char* name : {"updater|check", "updater|download", "updater|install"}) {
      table[name] = [failure](const Json&, std::shared_ptr<ChannelSink>, ReplyFn reply) { reply(false, failure); };
    }
    return;
  }
  for (auto& [name, operation] : updater::updater_operations(*updater)) table[name] = std::move(operation);
}

}  // namespace tarvane::shell
