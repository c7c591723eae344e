#pragma once
// A member's role in a group, read from the server's exact texts.

#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane {

enum class GroupRole { owner, admin, member };

// Exactly "Owner", "Admin" or "Member" (case-sensitive, untrimmed); any
// other text is `unknownServerData` with the text quoted as debug output
// shows it ("\"Guest\"").
Result<GroupRole> parse_group_role(std::string_view text);
std::string_view group_role_text(GroupRole role);

// The text in double quotes, with '"' and '\' escaped and control
// characters written as escapes: how an unknown server value is shown.
std::string debug_quoted(std::string_view text);

}  // namespace tarvane
