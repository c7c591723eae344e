#include <gtest/gtest.h>

#include "updater/version.hpp"

namespace tarvane::updater {
namespace {

Version parsed(std::string_view text) {
  auto version = Version::parse(text);
  EXPECT_TRUE(version) << text;
  return version.value_or(Version{});
}

TEST(VersionPrecedence, FollowsSemanticVersioning) {
  // Each is lower than the next.
  const char* ordered[] = {
      "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11",
      "1.0.0-rc.1",  "1.0.0",         "1.2.0-rc.1",       "1.2.0",      "1.2.1",        "1.10.0",
      "2.0.0"};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_EQ(precedence(parsed(ordered[i]), parsed(ordered[i + 1])), std::strong_ordering::less)
        << ordered[i] << " < " << ordered[i + 1];
    EXPECT_EQ(precedence(parsed(ordered[i + 1]), parsed(ordered[i])), std::strong_ordering::greater);
  }
  EXPECT_EQ(precedence(parsed("1.2.0+build.7"), parsed("1.2.0")), std::strong_ordering::equal);
}

TEST(VersionPrecedence, RefusesWhatIsNoSemanticVersion) {
  for (const char* text : {"", "1.2", "1.2.0.0", "v1.2.0", "01.2.0", "1.2.0-", "1.2.0-beta..1", "1.2.0-01", "1.2.0+",
                           "1.2.x", "99999999999999999999.0.0"}) {
    EXPECT_FALSE(Version::parse(text)) << text;
  }
}

}  // namespace
}  // namespace tarvane::updater
