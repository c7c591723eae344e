#pragma once
// Group membership seen from one account: its groups, adding the account to
// a group and taking it out. Unlike the member commands, a 403 here is
// `groupManagementNotPermitted` and a refused address is a failure.

#include <cstdint>
#include <string>

#include "api/client.hpp"
#include "core/app_error.hpp"
#include "core/json.hpp"

namespace tarvane {

// The account's groups with its role in each, in the server's order.
Result<Json> list_user_groups(const api::ApiClient& client, const std::string& address);
Result<Json> add_user_to_group(const api::ApiClient& client, std::int64_t group_id, const std::string& address);
Result<Json> remove_user_from_group(const api::ApiClient& client, std::int64_t group_id, const std::string& address);

}  // namespace tarvane
