#pragma once
// A member's role in a group. The users area reads it too, so it stands
// apart from the group requests.

#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane::api {

enum class GroupRole { owner, admin, member };

// Exactly "Owner", "Admin" or "Member"; any other text (other case, blanks
// around it, empty) is `unknownServerData` with the text quoted.
Result<GroupRole> parse_group_role(std::string_view text);
std::string_view group_role_text(GroupRole role);

// The text in double quotes, with quotes and backslashes escaped and control
// characters written as escapes, so that an odd value stays readable in a
// detail.
std::string quoted_text(std::string_view text);

}  // namespace tarvane::api
