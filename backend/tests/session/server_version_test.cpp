/*
 * Checks how parse_server_version turns the text a server sends into three numbers, and which
 * texts it refuses. Surrounding whitespace and a suffix after a hyphen are dropped, and missing
 * numbers become zero. Each refusal carries the text it was given in its detail.
 */
#include <gtest/gtest.h>

#include "api/server_info.hpp"

namespace tarvane::api {
namespace {

TEST(ServerVersion, ReadsTheLeadingNumbersOfWhatTheServerSends) {
  const std::pair<const char*, const char*> accepted[] = {
      {"11.0.5", "11.0.5"}, {"12", "12.0.0"},       {"11.0.5-pro", "11.0.5"},
      {" 11.0 ", "11.0.0"}, {"011.00.5", "11.0.5"}, {"\u00a011.2\u3000", "11.2.0"},
  };
  for (const auto& [sent, expected] : accepted) {
    auto version = parse_server_version(sent);
    ASSERT_TRUE(version) << sent << ": " << version.error().message();
    EXPECT_EQ(version->text(), expected) << sent;
  }
}

TEST(ServerVersion, RefusesWhatItCannotReadWithTheTextAsSent) {
  // 4294967296 is 2^32, one more than a component can hold, so it is refused and not wrapped to 0.
  for (const char* sent : {"11.0.5.1", "11.0.5.dev", "11..5", "v11.0", "", " ", "4294967296", "11.4294967296"}) {
    auto version = parse_server_version(sent);
    ASSERT_FALSE(version) << sent;
    EXPECT_EQ(version.error().code(), "unparseableVersion") << sent;
    EXPECT_EQ(version.error().detail(), sent);
  }
}

// Readable but too old is a different error from unreadable, and the boundary 11.0.0 itself is
// accepted.
TEST(ServerVersion, RefusesMajorVersionsBelowEleven) {
  auto version = parse_server_version("10.0.9");
  ASSERT_FALSE(version);
  EXPECT_EQ(version.error().code(), "unsupportedServer");
  EXPECT_EQ(version.error().detail(), "10.0.9 (minimum: 11.0.0)");
  EXPECT_TRUE(parse_server_version("11.0.0"));
  EXPECT_EQ(parse_server_version("4294967295.1")->major, 4294967295u);
}

}  // namespace
}  // namespace tarvane::api
