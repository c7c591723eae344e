/*
 * Measures nesting in one pass over the bytes, without recursion, and lets the parser run only on
 * text that passed.
 */
#include "core/json_depth.hpp"

namespace tarvane {

bool nests_within_depth_limit(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Level 128 passes and 129 fails.
      if (++depth > json_depth_limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer must not wrap the unsigned depth below zero.
      --depth;
    }
  }
  return true;
}

std::optional<Json> parse_json_text(std::string_view text) {
  if (!nests_within_depth_limit(text)) return std::nullopt;
  // With exceptions off, bad JSON comes back as a discarded value.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace tarvane
