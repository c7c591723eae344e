// The walk of a paged source: pages 1, 2, … in order, stopping at the first
// page without a next one, at the first failing page, or at the limit.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/page_walk.hpp"

namespace tarvane {
namespace {

struct Walked {
  std::vector<std::uint32_t> pages;
  Result<bool> truncated;
};

// A source of `entries` entries read in the walk's pages; `failing` fails.
Walked walk(std::uint64_t entries, std::optional<std::uint32_t> failing = std::nullopt) {
  std::vector<std::uint32_t> pages;
  auto truncated = walk_pages([&](std::uint32_t page) -> Result<bool> {
    pages.push_back(page);
    if (page == failing) return fail(ErrorCode::network, "page " + std::to_string(page));
    return static_cast<std::uint64_t>(page) * walk_page_size < entries;
  });
  return {pages, truncated};
}

std::vector<std::uint32_t> first_pages(std::uint32_t count) {
  std::vector<std::uint32_t> pages;
  for (std::uint32_t page = 1; page <= count; ++page) pages.push_back(page);
  return pages;
}

TEST(PageWalk, ReadsPagesOfAHundredUntilTheLastOrTheFiftieth) {
  struct Case {
    std::uint64_t entries;
    std::uint32_t pages_read;
    bool truncated;
  };
  for (const Case& c : std::vector<Case>{
           {0, 1, false},
           {100, 1, false},
           {101, 2, false},
           {5000, 50, false},
           {5001, 50, true},
           {1'000'000, 50, true},
       }) {
    SCOPED_TRACE(c.entries);
    const Walked walked = walk(c.entries);
    EXPECT_EQ(walked.pages, first_pages(c.pages_read));
    ASSERT_TRUE(walked.truncated);
    EXPECT_EQ(*walked.truncated, c.truncated);
  }
}

TEST(PageWalk, TheFirstFailingPageFailsTheWalk) {
  const Walked walked = walk(1'000'000, 3);
  EXPECT_EQ(walked.pages, first_pages(3));
  ASSERT_FALSE(walked.truncated);
  EXPECT_EQ(walked.truncated.error().code(), "network");
  EXPECT_EQ(walked.truncated.error().detail(), "page 3");
}

}  // namespace
}  // namespace tarvane
