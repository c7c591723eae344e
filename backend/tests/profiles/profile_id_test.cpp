#include <gtest/gtest.h>

#include <set>

#include "core/uuid.hpp"

namespace tarvane {
namespace {

TEST(ProfileId, AcceptsEverySpellingAndWritesLowerCaseHyphenated) {
  const std::string canonical = "67e55044-10b1-426f-9247-bb680e5fe0c8";
  for (const char* spelling : {"67e55044-10b1-426f-9247-bb680e5fe0c8", "67E55044-10B1-426F-9247-BB680E5FE0C8",
                               "67e5504410b1426f9247bb680e5fe0c8", "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
                               "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8"}) {
    auto id = Uuid::parse(spelling);
    ASSERT_TRUE(id) << spelling << ": " << id.error();
    EXPECT_EQ(id->text(), canonical) << spelling;
  }
}

TEST(ProfileId, RefusesMalformedTextWithTheReadersMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "invalid length: found 0"},
      {"abc", "invalid length: found 3"},
      {"67e55044-10b1-426f-9247-bb680e5fe0cg", "invalid character: found `g` at 36"},
      {"67e55044-10b1-426f-9247-bb680e5fe0c\xc3\xa9", "invalid character: found `\xc3\xa9` at 36"},
      {"67e55044-10b1-426f-9247bb680e5fe0c8", "invalid group count: expected 5, found 4"},
      {"67e5504-410b1-426f-9247-bb680e5fe0c8", "invalid group length in group 1: expected 8, found 7"},
      {"not a uuid", "invalid character: found `n` at 1"},
  };
  for (const auto& [text, message] : cases) {
    auto id = Uuid::parse(text);
    ASSERT_FALSE(id) << text;
    EXPECT_EQ(id.error(), message) << text;
  }
  auto argument = parse_profile_id("abc");
  ASSERT_FALSE(argument);
  EXPECT_EQ(argument.error().code(), "internalError");
  EXPECT_EQ(argument.error().detail(), "invalid length: found 3");
  EXPECT_EQ(argument.error().message(), "invalid length: found 3");
}

TEST(ProfileId, RandomIdsAreVersionFourAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    auto id = Uuid::random();
    ASSERT_TRUE(id);
    const std::string text = id->text();
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string_view("89ab").find(text[19]), std::string_view::npos) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace tarvane
