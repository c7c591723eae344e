#pragma once
// The walk a typed name goes through before it is sent: trimmed by Unicode
// White_Space, then its code points read in order until the area's rule
// refuses one. Each area keeps its own rule and its own error codes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvane {

struct CheckedName {
  // The name without White_Space at its ends.
  std::string_view text;
  // The first code point the rule refused, as its own bytes.
  std::optional<std::string_view> refused;
};

// `refuses(c)` is asked for each code point of the trimmed name; a broken
// UTF-8 sequence is asked as a negative value and answered as the bytes it
// is made of.
CheckedName check_name(std::string_view text, bool (*refuses)(std::int32_t code_point));

}  // namespace tarvane
