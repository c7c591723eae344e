#include "lib.hpp"

namespace tarvane {

CommandTable build_command_table() {
  CommandTable table;
  return table;
}

}  // namespace tarvane
