#pragma once
// Semantic versions as release manifests write them, ordered by precedence:
// build metadata is kept apart and never takes part in the order.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvane::updater {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // the dot-separated identifiers
  std::string build;

  // Nothing when the text is not a semantic version.
  static std::optional<Version> parse(std::string_view text);
};

std::strong_ordering precedence(const Version& left, const Version& right);

}  // namespace tarvane::updater
