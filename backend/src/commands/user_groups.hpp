#pragma once
// Group membership seen from one account: its groups, adding the account to
// a group and taking it out. Unlike the member commands, a 403 here is
// `groupManagementNotPermitted` and a refused address is a failure.

#include <cstdint>
#include <string>

#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// The account's groups with its role in each, in the server's order.
Result<Json> list_user_groups(AppState& state, const std::string& email);
Result<Json> add_user_to_group(AppState& state, std::int64_t group_id, const std::string& email);
// isOwner true is `lastOwnerRemoval` before anything else.
Result<Json> remove_user_from_group(AppState& state, std::int64_t group_id, const std::string& email, bool is_owner);

}  // namespace tarvane
