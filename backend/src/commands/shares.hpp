#pragma once
// The commands on one library's direct shares: both listings in one answer,
// a share's permission change and its removal. New shares are the owner's
// to grant; nothing here creates one.

#include <string>

#include "api/admin_shares.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// {users, groups, usersError, groupsError}: the user half, then the group
// half, each on its own client copy; a failed half is an empty list and its
// error. Fails only on a blank id.
Result<Json> list_library_shares(AppState& state, const std::string& repo_id);
// The share as the server holds it after the change, as {target, permission}.
Result<Json> update_library_share(AppState& state, const std::string& repo_id, const api::ShareTargetInput& target,
                                  const std::string& permission);
// null once the server removed the share.
Result<Json> revoke_library_share(AppState& state, const std::string& repo_id, const api::ShareTargetInput& target);

// The share commands, the link commands, the user's access command and the
// sharing map.
void register_share_commands(CommandTable& table);

}  // namespace tarvane
