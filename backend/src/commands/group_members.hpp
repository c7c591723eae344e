#pragma once
// The member commands of one group: a page of members, adding many
// addresses at once, removing one member and its administrator flag.

#include <cstdint>
#include <string>
#include <vector>

#include "api/admin_groups.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// {email, name, contactEmail, loginId, isAdmin, role}
Json group_member_dto(const api::GroupMember& member);

// {groupId, groupName, members, hasNext, totalCount}; totalCount is null
// when the server sent no count.
Result<Json> list_group_members(AppState& state, std::int64_t group_id, std::uint32_t page, std::uint32_t per_page);
// {success: [member], failed: [{email, errorMsg}]}; the addresses go out as
// given, refusals are data.
Result<Json> add_group_members(AppState& state, std::int64_t group_id, const std::vector<std::string>& emails);
// isOwner true is `lastOwnerRemoval` before anything else.
Result<Json> remove_group_member(AppState& state, std::int64_t group_id, const std::string& email, bool is_owner);
// The owner's flag is never changed here (`lastOwnerRemoval`); gives the
// member as the server now has it.
Result<Json> set_group_member_admin(AppState& state, std::int64_t group_id, const std::string& email, bool is_admin,
                                    bool is_owner);

}  // namespace tarvane
