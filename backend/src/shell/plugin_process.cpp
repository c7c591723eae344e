#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/logging.hpp"
#include "shell/plugins.hpp"

namespace tarvane::shell {
namespace {

std::vector<char*>& saved_arguments() {
  static auto* arguments = new std::vector<char*>;  // lives as long as the process
  return *arguments;
}

}  // namespace

void remember_arguments(int argc, char** argv) {
  saved_arguments().assign(argv, argv + argc);
  saved_arguments().push_back(nullptr);
}

void add_process_plugin(PluginTable& table) {
  // The running image replaces itself with a fresh start of the same program
  // and arguments; on success nothing of this process runs afterwards.
  table["process|restart"] = [](const Json&, ReplyFn reply) {
    log::flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<char*>& arguments = saved_arguments();
    if (arguments.empty()) arguments = {const_cast<char*>("tarvane-admin"), nullptr};
    execv("/proc/self/exe", arguments.data());
    reply(false, Json(std::string("restart failed: ") + std::strerror(errno)));
  };
}

}  // namespace tarvane::shell
