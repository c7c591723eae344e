#pragma once
// The member commands of one group: a page of members, adding many
// addresses at once, removing one member and its administrator flag.

#include <cstdint>
#include <string>
#include <vector>

#include "api/admin_groups.hpp"
#include "core/app_error.hpp"
#include "core/arguments.hpp"
#include "core/json.hpp"

namespace tarvane {

// {email, name, contactEmail, loginId, isAdmin, role}
Json group_member_dto(const api::GroupMember& member);

// The address of a member to take out of a group: isOwner true is
// `lastOwnerRemoval` before anything else, then blank is `emptyUsername`.
Result<std::string> removable_member(const std::string& email, bool is_owner);
// The `email` and `isOwner` arguments of a removal, checked together.
inline auto member_removal_arguments() {
  return arg::Checked{removable_member, arg::Text{"email"}, arg::Boolean{"isOwner"}};
}

// A change of one member's administrator flag, its address checked.
struct AdminFlagChange {
  std::int64_t group_id = 0;
  std::string address;
  bool is_admin = false;
};
// The owner's flag is never changed here (`lastOwnerRemoval`); the address is
// then checked as removable_member does, and in the member's path too.
Result<AdminFlagChange> checked_admin_change(std::int64_t group_id, const std::string& email, bool is_admin,
                                             bool is_owner);

// {groupId, groupName, members, hasNext, totalCount}; totalCount is null
// when the server sent no count.
Result<Json> list_group_members(const api::ApiClient& client, std::int64_t group_id, std::uint32_t page,
                                std::uint32_t per_page);
// {success: [member], failed: [{email, errorMsg}]}; the addresses go out as
// given, refusals are data.
Result<Json> add_group_members(const api::ApiClient& client, std::int64_t group_id,
                               const std::vector<std::string>& emails);
Result<Json> remove_group_member(const api::ApiClient& client, std::int64_t group_id, const std::string& address);
// The member as the server now has it.
Result<Json> set_group_member_admin(const api::ApiClient& client, const AdminFlagChange& change);

}  // namespace tarvane
