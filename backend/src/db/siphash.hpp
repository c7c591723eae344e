#pragma once
// SipHash-1-3 with both 64-bit keys zero: the hash behind the migration
// checksums, which must stay stable across releases because they are stored.

#include <cstdint>
#include <string_view>

namespace tarvane::db {

std::uint64_t siphash13_zero_keys(std::string_view bytes);

}  // namespace tarvane::db
