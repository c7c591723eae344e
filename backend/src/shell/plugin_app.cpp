/*
 * Fills the plug-in table with the version query, which answers at once on the calling thread, and
 * builds the refusal text that other plug-ins give for arguments they cannot read.
 */
#include "config/app_config.hpp"
#include "shell/plugins.hpp"

namespace tarvane::shell {

void add_app_plugin(PluginTable& table) {
  table["app|version"] = [](const Json&, std::shared_ptr<ChannelSink>, ReplyFn reply) {
    reply(true, Json(std::string(product::version())));
  };
}

std::string invalid_plugin_args_text(std::string_view key, std::string_view operation, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `plugin:" + std::string(operation) +
         "`: " + std::string(reason);
}

}  // namespace tarvane::shell
