/*
 * Reads typed members out of a JSON object, handing back either the value or a message that says
 * what was wrong. Each reader looks its key up through field, settles the absent and null cases,
 * and checks the JSON type before get converts it. The number readers also check the range,
 * because the JSON library keeps signed and unsigned integers apart.
 */
#include "core/input_record.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "core/arguments.hpp"

namespace tarvane::record {

std::unexpected<std::string> invalid_type(const Json& value, std::string_view expected) {
  return std::unexpected("invalid type: " + describe_json(value) + ", expected " + std::string(expected));
}

// The pointer refers into `object`, so it holds only while that object lives and is not changed.
const Json* field(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

Read<std::string> required_text(const Json& object, std::string_view key) {
  const Json* value = field(object, key);
  if (value == nullptr) return std::unexpected(fmt::format("missing field `{}`", key));
  if (!value->is_string()) return invalid_type(*value, "a string");
  return value->get<std::string>();
}

Read<std::optional<std::string>> optional_text(const Json& object, std::string_view key) {
  const Json* value = field(object, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) return invalid_type(*value, "a string");
  return value->get<std::string>();
}

Read<std::optional<bool>> optional_boolean(const Json& object, std::string_view key) {
  const Json* value = field(object, key);
  // No null test here, so a null falls through to the type refusal.
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) return invalid_type(*value, "a boolean");
  return value->get<bool>();
}

Read<std::uint64_t> unsigned_number(const Json& value) {
  // Parsed text holds positives as unsigned; a value built in code may hold
  // them signed.
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    return value.get<std::uint64_t>();
  }
  // An integer that gets here is negative: -3 is an invalid value, while 1.5 or a string is an
  // invalid type.
  if (value.is_number_integer()) return std::unexpected("invalid value: " + describe_json(value) + ", expected u64");
  return invalid_type(value, "u64");
}

Read<std::optional<std::uint64_t>> optional_unsigned(const Json& object, std::string_view key) {
  const Json* value = field(object, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  auto number = unsigned_number(*value);
  if (!number) return std::unexpected(number.error());
  return *number;
}

Read<std::optional<std::int64_t>> optional_signed(const Json& object, std::string_view key) {
  const Json* value = field(object, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_number_integer()) return invalid_type(*value, "i64");
  // is_number_integer is also true for unsigned storage, where 9223372036854775808 would not fit
  // the signed result, so the range is checked before converting.
  if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    return std::unexpected("invalid value: " + describe_json(*value) + ", expected i64");
  }
  return value->get<std::int64_t>();
}

}  // namespace tarvane::record
