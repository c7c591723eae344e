/*
 * Builds the command table by passing one local table through the areas' register functions in
 * turn and returning it filled, with no state kept between calls.
 */
#include "commands/registry.hpp"

#include "commands/bulk.hpp"
#include "commands/dashboard.hpp"
#include "commands/groups.hpp"
#include "commands/libraries.hpp"
#include "commands/library_contents.hpp"
#include "commands/nas.hpp"
#include "commands/profiles.hpp"
#include "commands/report.hpp"
#include "commands/session.hpp"
#include "commands/shares.hpp"
#include "commands/users.hpp"

namespace tarvane {

// An area's commands can be called only once its register function is run here; including its
// header is not enough.
CommandTable build_command_table() {
  CommandTable table;
  register_profile_commands(table);
  register_session_commands(table);
  register_user_commands(table);
  register_group_commands(table);
  register_library_commands(table);
  register_library_contents_commands(table);
  register_dashboard_commands(table);
  register_nas_commands(table);
  register_share_commands(table);
  register_report_commands(table);
  register_bulk_commands(table);
  return table;
}

}  // namespace tarvane
