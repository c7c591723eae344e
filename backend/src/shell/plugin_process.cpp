#include <string>
#include <vector>

#include "shell/plugins.hpp"
#include "updater/installer.hpp"

namespace tarvane::shell {
namespace {

std::vector<std::string>& saved_arguments() {
  static auto* arguments = new std::vector<std::string>;  // lives as long as the process
  return *arguments;
}

}  // namespace

void remember_arguments(int argc, char** argv) { saved_arguments().assign(argv, argv + argc); }

void add_process_plugin(PluginTable& table) {
  // The running image replaces itself with a fresh start of the same program
  // and arguments; on success nothing of this process runs afterwards.
  table["process|restart"] = [](const Json&, std::shared_ptr<ChannelSink>, ReplyFn reply) {
    auto restarted = updater::restart_program(saved_arguments());
    reply(false, command_error_to_json(restarted.error().to_command_error()));
  };
}

}  // namespace tarvane::shell
