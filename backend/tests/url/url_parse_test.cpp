#include <gtest/gtest.h>

#include "core/url.hpp"

namespace tarvane {
namespace {

TEST(UrlSmoke, Parses) {
  auto url = parse_url("https://example.com/");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->href(), "https://example.com/");
}

}  // namespace
}  // namespace tarvane
