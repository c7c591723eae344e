#include "db/siphash.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarvane::db {
namespace {

// Expected values come from CPython, whose bytes hash is SipHash-1-3 and whose
// keys are zero under PYTHONHASHSEED=0:
//   PYTHONHASHSEED=0 python3 -c 'print(hash(b"abcdefgh") & (2**64-1))'
// The lengths cover a partial block only, exactly one block, and more.
TEST(SipHash13, MatchesAnIndependentImplementation) {
  std::string counting;
  for (int i = 0; i < 64; ++i) counting += static_cast<char>(i);
  const struct {
    std::string bytes;
    std::uint64_t expected;
  } cases[] = {
      {"a", 4644417185603328019ULL},
      {"abcdefg", 7904145750247929094ULL},
      {"abcdefgh", 4574395652268504554ULL},
      {"abcdefghi", 17913969820989044453ULL},
      {counting, 8493894268803903686ULL},
      {std::string("profiles\xff\x01\x00\x00\x00SELECT 1;\xff", 23), 9616623531852889379ULL},
  };
  for (const auto& c : cases) EXPECT_EQ(siphash13_zero_keys(c.bytes), c.expected) << c.bytes.size() << " bytes";
}

}  // namespace
}  // namespace tarvane::db
