#include "core/json_depth.hpp"

#include <gtest/gtest.h>

#include "support/deep_json.hpp"

namespace tarvane {
namespace {

TEST(JsonDepth, OnlyArraysAndObjectsOutsideStringsCount) {
  const std::string at_limit = test::nested_arrays(json_depth_limit);
  const std::string over = test::nested_arrays(json_depth_limit + 1);
  const std::pair<std::string, bool> cases[] = {
      {at_limit, true},
      {over, false},
      {std::string(json_depth_limit, '{') + "[", false},
      // Side by side, not inside one another.
      {at_limit + "," + at_limit, true},
      {R"({"a":")" + over + R"("})", true},
      // An escaped quote does not end the string; an escaped backslash does not hide its end.
      {R"([")" + std::string("\\\"") + over + R"("])", true},
      {R"(["\\")" + over.substr(1, over.size() - 2) + "]", false},
      // Closings beyond the openings do not make room for more.
      {"]]]" + over, false},
      {"", true},
  };
  for (const auto& [text, within] : cases) EXPECT_EQ(nests_within_depth_limit(text), within) << text.substr(0, 40);
}

TEST(JsonDepth, ATextTooDeepParsesAsOneThatIsNotJson) {
  EXPECT_EQ(parse_json_text(R"({"a":[1]})"), Json({{"a", {1}}}));
  EXPECT_EQ(parse_json_text(test::nested_arrays(json_depth_limit))->size(), 1u);
  EXPECT_FALSE(parse_json_text("{"));
  EXPECT_FALSE(parse_json_text(test::deep_error_reply(100'000, "x")));
}

}  // namespace
}  // namespace tarvane
