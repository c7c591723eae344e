/*
 * Finds headers by name, whatever their letter case.
 */
#include "api/reply_headers.hpp"

#include <algorithm>
#include <cctype>

namespace tarvane::api {

bool same_header_name(std::string_view a, std::string_view b) {
  // tolower needs unsigned char values, as negative ones are undefined. Names of different length
  // are never equal.
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<std::string> header_value(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (same_header_name(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace tarvane::api
