#pragma once
// The schemes whose URLs always have a host and a hierarchical path, and
// their default ports, which a parsed URL never keeps.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvane::url_detail {

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint16_t> default_port;
};

inline constexpr std::array<SpecialScheme, 6> special_schemes{{
    {"ftp", 21},
    {"file", std::nullopt},
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

inline const SpecialScheme* find_special_scheme(std::string_view scheme) {
  const auto* found = std::find_if(special_schemes.begin(), special_schemes.end(),
                                   [scheme](const SpecialScheme& special) { return special.name == scheme; });
  return found == special_schemes.end() ? nullptr : found;
}

}  // namespace tarvane::url_detail
