#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/plugins.hpp"
#include "updater/installer.hpp"

namespace tarvane::shell {
namespace {

// Both live as long as the process.
std::vector<std::string>& saved_arguments() {
  static auto* arguments = new std::vector<std::string>;
  return *arguments;
}

updater::Environment& saved_environment() {
  static auto* environment = new updater::Environment;
  return *environment;
}

// The desktop's launch tokens: GTK answers the launch that started this
// process with them and takes them out of its environment, so that a program
// it starts does not answer a launch that has finished.
bool is_launch_token(std::string_view variable) {
  return variable.starts_with("DESKTOP_STARTUP_ID=") || variable.starts_with("XDG_ACTIVATION_TOKEN=");
}

}  // namespace

void remember_start(int argc, char** argv) {
  saved_arguments().assign(argv, argv + argc);
  updater::Environment& environment = saved_environment();
  environment.clear();
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!is_launch_token(*variable)) environment.emplace_back(*variable);
  }
}

const updater::Environment& start_environment() { return saved_environment(); }

void add_process_plugin(PluginTable& table) {
  // The running image replaces itself with a fresh start of the same program
  // and arguments; on success nothing of this process runs afterwards.
  table["process|restart"] = [](const Json&, std::shared_ptr<ChannelSink>, ReplyFn reply) {
    auto restarted = updater::restart_program(saved_arguments(), saved_environment());
    reply(false, command_error_to_json(restarted.error().to_command_error()));
  };
}

}  // namespace tarvane::shell
