// Runs commands through the dispatcher in a data directory, one after another,
// the way the window calls them: the program's own start-up there, its command
// table, and the real keyring. For preparing a data directory a person then
// opens the program on, such as the demonstration's ready connection.
//
//   run-commands DATA_DIR NAME ARGS_JSON [NAME ARGS_JSON]...
//
// Prints each reply; stops with status 1 at the first command that fails.

#include <future>
#include <iostream>

#include "app/commands.hpp"
#include "commands/registry.hpp"
#include "lib.hpp"

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::cerr << "usage: run-commands DATA_DIR NAME ARGS_JSON [NAME ARGS_JSON]...\n";
    return 2;
  }
  tarvane::install_logging();
  auto state = tarvane::setup_app(argv[1]);
  if (!state) {
    std::cerr << state.error().message() << "\n";
    return 1;
  }
  tarvane::Dispatcher dispatcher(tarvane::build_command_table());
  dispatcher.register_state(*state);
  for (int i = 2; i < argc; i += 2) {
    auto args = tarvane::Json::parse(argv[i + 1], nullptr, false);
    if (args.is_discarded()) {
      std::cerr << argv[i] << ": the arguments are not JSON\n";
      return 2;
    }
    std::promise<std::pair<bool, tarvane::Json>> replied;
    tarvane::Invocation invocation{.command = argv[i],
                                   .args = std::move(args),
                                   .reply =
                                       [&replied](bool success, tarvane::Json value) {
                                         replied.set_value({success, std::move(value)});
                                       },
                                   .channels = nullptr};
    if (!dispatcher.dispatch(invocation)) {
      std::cerr << argv[i] << ": not dispatched\n";
      return 1;
    }
    const auto [success, value] = replied.get_future().get();
    std::cout << argv[i] << ": " << value.dump() << std::endl;
    if (!success) return 1;
  }
  return 0;
}
