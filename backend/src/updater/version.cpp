/*
 * Turns version text into numbers and identifiers and ranks two such versions. Version::parse cuts
 * the text from the back, first build metadata, then the pre-release, then the three core numbers,
 * and gives nothing if any piece breaks the rules. precedence relies on that strictness: it
 * compares identifiers without checking them again.
 */
#include "updater/version.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace tarvane::updater {
namespace {

bool is_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// A numeric part: digits without a leading zero, within 64 bits.
std::optional<std::uint64_t> number(std::string_view text) {
  // "0" passes but "01" does not, so each number has one spelling.
  if (!is_digits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits alone may still be too many: 18446744073709551616 is one past the largest 64-bit value
  // and is refused here.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Empty parts are kept, so "1..2" gives "1", "" and "2", and an empty text gives one empty part;
// the callers' checks then refuse them. The parts point into the given text and must not outlive
// it.
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Numeric identifiers compare as numbers and below alphanumeric ones, which
// compare as ASCII text.
std::strong_ordering compare_identifier(const std::string& left, const std::string& right) {
  const bool left_numeric = is_digits(left);
  const bool right_numeric = is_digits(right);
  if (left_numeric && right_numeric) {
    // Without leading zeros the longer number is the larger, so "9" is below "10"; at equal length
    // text order is numeric order.
    if (left.size() != right.size()) return left.size() <=> right.size();
    return left <=> right;
  }
  if (left_numeric != right_numeric) return left_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return left <=> right;
}

}  // namespace

std::optional<Version> Version::parse(std::string_view text) {
  Version version;
  // The build goes first because it may contain a dash: in "1.0.0+a-b" the search below would
  // otherwise take "b" for a pre-release.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    const std::string_view build = text.substr(plus + 1);
    for (std::string_view part : split_dots(build)) {
      if (!is_identifier(part)) return std::nullopt;
    }
    version.build = std::string(build);
    text = text.substr(0, plus);
  }
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    for (std::string_view part : split_dots(text.substr(dash + 1))) {
      // A leading zero is refused here but allowed in the build: "1.0.0-01" fails, "1.0.0+01"
      // passes.
      if (!is_identifier(part) || (is_digits(part) && !number(part))) return std::nullopt;
      version.pre_release.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  const std::vector<std::string_view> core = split_dots(text);
  if (core.size() != 3) return std::nullopt;
  const auto major = number(core[0]);
  const auto minor = number(core[1]);
  const auto patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::strong_ordering precedence(const Version& left, const Version& right) {
  if (auto order = std::tie(left.major, left.minor, left.patch) <=> std::tie(right.major, right.minor, right.patch);
      order != 0) {
    return order;
  }
  // A pre-release comes before the release itself.
  if (left.pre_release.empty() || right.pre_release.empty()) {
    // As true ranks above false, the side without a pre-release is the greater; two plain releases
    // come out equal.
    return left.pre_release.empty() <=> right.pre_release.empty();
  }
  const std::size_t common = std::min(left.pre_release.size(), right.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (auto order = compare_identifier(left.pre_release[i], right.pre_release[i]); order != 0) return order;
  }
  // With all shared identifiers equal, the longer list wins: "rc" is below "rc.1".
  return left.pre_release.size() <=> right.pre_release.size();
}

}  // namespace tarvane::updater
