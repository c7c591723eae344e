/*
 * Checks the text helpers by comparing their results with literal bytes: percent-encoding for
 * paths, queries and forms, the refusal of dot segments, UTF-8 repair and trimming. The tests
 * share no state, so a failing one points straight at its helper. Inputs outside ASCII are written
 * as hex escapes, which keeps the expected bytes independent of the source encoding.
 */
#include "core/encoding.hpp"

#include <gtest/gtest.h>

namespace tarvane {
namespace {

// One input with its expected text in both encoders. In the table the two differ for a space
// alone: `%20` in a path, `+` in a query.
struct EncodeCase {
  std::string value;
  std::string segment;
  std::string query;
};

TEST(Encoders, PathSegmentAndQueryValue) {
  const std::vector<EncodeCase> cases = {
      {"a b/c", "a%20b%2Fc", "a+b%2Fc"},
      {"x+y", "x%2By", "x%2By"},
      {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
      {"user@example.com", "user%40example.com", "user%40example.com"},
      {"\xC3\xA9", "%C3%A9", "%C3%A9"},                      // é: two bytes
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80", "%F0%9F%98%80"},  // outside the BMP: four groups
      {"a\nb\tc", "a%0Ab%09c", "a%0Ab%09c"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encode_path_segment(c.value), c.segment) << c.value;
    EXPECT_EQ(encode_query_value(c.value), c.query) << c.value;
  }
}

// Dots need no percent-encoding, so a segment of "." or ".." would reach URL path resolution
// unchanged and alter the path.
TEST(Encoders, DotSegmentsAreRefusedWithTheArgumentsOwnError) {
  for (const std::string dots : {".", ".."}) {
    auto account = account_path_segment(dots);
    ASSERT_FALSE(account.has_value());
    EXPECT_EQ(account.error().kind(), ErrorCode::invalidEmail);
    EXPECT_EQ(account.error().detail(), std::nullopt);

    auto other = path_segment(dots, "repoId");
    ASSERT_FALSE(other.has_value());
    EXPECT_EQ(other.error().kind(), ErrorCode::invalidRequestData);
    EXPECT_EQ(other.error().detail(), "repoId");
  }
  EXPECT_EQ(path_segment("...", "repoId"), "...");
  // The encoded slashes keep the inner ".." from standing as a segment of its own.
  EXPECT_EQ(account_path_segment("a/../b"), "a%2F..%2Fb");
}

TEST(Encoders, FormBodyKeepsOrderAndUsesTheFormSerializer) {
  // Unlike the query encoder, the form serializer escapes `~`.
  EXPECT_EQ(encode_form({{"name", "A & B"}, {"email", "x+y@z.hu"}, {"star*", "~"}}),
            "name=A+%26+B&email=x%2By%40z.hu&star*=%7E");
  EXPECT_EQ(encode_form({}), "");
}

TEST(Utf8Lossy, ReplacesEachInvalidSequence) {
  EXPECT_EQ(utf8_lossy("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(utf8_lossy("a\xFF"
                       "b"),
            "a\xEF\xBF\xBD"
            "b");
  // A truncated three-byte sequence is one replacement, the next byte kept.
  EXPECT_EQ(utf8_lossy("\xE2\x82"
                       "x"),
            "\xEF\xBF\xBD"
            "x");
  // A surrogate encoded in UTF-8 is not UTF-8: every byte is replaced.
  EXPECT_EQ(utf8_lossy("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(utf8_lossy("end\xF0\x9F"), "end\xEF\xBF\xBD");
}

TEST(TrimWhiteSpace, UsesTheUnicodeSet) {
  EXPECT_EQ(trim_white_space(" \t\n x y \r"), "x y");
  EXPECT_EQ(trim_white_space("\xC2\xA0\xE3\x80\x80name\xE2\x80\xA8"), "name");  // NBSP, ideographic space, LS
  EXPECT_EQ(trim_white_space("\xE2\x80\x8B"
                             "x"),
            "\xE2\x80\x8B"
            "x");  // zero width space is not white space
  EXPECT_EQ(trim_white_space("   "), "");
}

}  // namespace
}  // namespace tarvane
