#pragma once
// Small text rules shared by the input checks.

#include <string>
#include <string_view>

namespace tarvane {

// Removes every character with the Unicode White_Space property from both
// ends of UTF-8 text; white space inside is kept.
std::string_view trim_white_space(std::string_view text);

// Unicode lower case of UTF-8 text (invalid sequences become U+FFFD).
std::string unicode_lower(std::string_view text);

}  // namespace tarvane
