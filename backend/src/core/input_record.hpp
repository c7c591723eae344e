#pragma once
// Reading the fields of an input record: the JSON object a command takes as
// one argument and reads through its own `from_json`. Refusals read like the
// dispatcher's own argument messages, so the interface shows one kind of text.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace tarvane::record {

template <class T>
using Read = std::expected<T, std::string>;

// "invalid type: <what came>, expected <expected>".
std::unexpected<std::string> invalid_type(const Json& value, std::string_view expected);

// The member under `key`, or null when the object has none.
const Json* field(const Json& object, std::string_view key);

Read<std::string> required_text(const Json& object, std::string_view key);
// Absent and null are both none.
Read<std::optional<std::string>> optional_text(const Json& object, std::string_view key);
// Absent is none; null is refused.
Read<std::optional<bool>> optional_boolean(const Json& object, std::string_view key);
// A whole number from 0 up, as "u64".
Read<std::uint64_t> unsigned_number(const Json& value);
// Absent and null are both none.
Read<std::optional<std::uint64_t>> optional_unsigned(const Json& object, std::string_view key);
// A whole number in the signed 64-bit range, as "i64"; absent and null are
// both none.
Read<std::optional<std::int64_t>> optional_signed(const Json& object, std::string_view key);

}  // namespace tarvane::record
