#pragma once
// How deep a JSON text from outside may nest. A Json value copies itself one
// level at a time, so a text nested tens of thousands of levels deep would
// end the program while it is parsed: such a text is measured before any
// Json is built from it.

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/json.hpp"

namespace tarvane {

// The deepest nesting any reader here takes: arrays and objects inside one
// another, the outermost counting as the first level.
inline constexpr std::size_t json_depth_limit = 128;

// Whether no `[` or `{` outside a string opens a level deeper than the
// limit. Only the nesting is judged; whether the text is JSON at all is left
// to the parser.
bool nests_within_depth_limit(std::string_view text);

// The text as a Json; nothing when it is not JSON or nests deeper than the
// limit, which its readers take alike.
std::optional<Json> parse_json_text(std::string_view text);

}  // namespace tarvane
