/*
 * Maps the three role words to GroupRole and back, with an unknown word carried into the error
 * through debug_quoted.
 */
#include "core/group_role.hpp"

#include <fmt/format.h>

namespace tarvane {

Result<GroupRole> parse_group_role(std::string_view text) {
  if (text == "Owner") return GroupRole::owner;
  if (text == "Admin") return GroupRole::admin;
  if (text == "Member") return GroupRole::member;
  return fail(ErrorCode::unknownServerData, debug_quoted(text));
}

std::string_view group_role_text(GroupRole role) {
  switch (role) {
    case GroupRole::owner: return "Owner";
    case GroupRole::admin: return "Admin";
    case GroupRole::member: return "Member";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "Member";
}

std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (byte < 0x20 || byte == 0x7F)
          out += fmt::format("\\u{{{:x}}}", byte);
        else
          out += c;
    }
  }
  return out + "\"";
}

}  // namespace tarvane
