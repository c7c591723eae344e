/*
 * Takes a command's arguments out of its JSON object as plain C++ values. A kind's `read` asks
 * `lookup` for the value under its key, checks the JSON type without converting between types, and
 * copies the value out; what does not fit goes back as a Refusal. Integers share `whole_number`
 * for their range check, and `describe_json` words a wrong type. Reading leaves the reader
 * unchanged, so the order of reads decides only which refusal comes first.
 */
#include "core/arguments.hpp"

#include <fmt/format.h>
#include <charconv>

namespace tarvane {
namespace {

// A number above 9223372036854775807 exists only in the unsigned form; read as signed it would
// print as negative.
std::string integer_text(const Json& value) {
  return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                    : std::to_string(value.get<std::int64_t>());
}

// Whole numbers only: 1.0 and 1e3 arrive as floating point and are refused.
template <class T>
std::expected<T, std::string> whole_number(const Json& value, std::string_view expected) {
  if (value.is_number_float()) {
    return std::unexpected(std::string("invalid type: floating point `") + value.dump() + "`, expected " +
                           std::string(expected));
  }
  if (!value.is_number_integer()) {
    return std::unexpected("invalid type: " + describe_json(value) + ", expected " + std::string(expected));
  }
  // The comparison is made in 64 bits before the narrowing cast: for a 32-bit T, 4294967296 is
  // over 4294967295 and is refused, where a bare cast would give 0.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(number);
  } else {
    const auto number = value.get<std::int64_t>();
    // With an unsigned T the minimum is 0, so -1 fails here. For a signed T the test `number < 0`
    // must come before the cast to unsigned, which would turn -1 into a huge value and refuse it.
    if (number >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
        (number < 0 ||
         static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
      return static_cast<T>(number);
    }
  }
  return std::unexpected("invalid value: integer `" + integer_text(value) + "`, expected " + std::string(expected));
}

}  // namespace

// Arrays and objects are named by kind only, which keeps a refusal short whatever they hold.
// `dump` puts a string in quotes and escapes it.
std::string describe_json(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::string: return "string " + value.dump();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + integer_text(value) + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

std::expected<const Json*, Refusal> ArgumentReader::lookup(std::string_view key, bool optional) const {
  // Static, because a pointer to it is returned and must outlive this call.
  static const Json null_value;
  // Anything but an object counts as having no keys. A key present with null is found, so an
  // optional kind cannot tell it from a missing one.
  if (object_.is_object()) {
    if (auto found = object_.find(key); found != object_.end()) return &*found;
  }
  if (optional) return &null_value;
  return std::unexpected(refuse(key, fmt::format("command {} missing required key {}", command_, key)));
}

Refusal ArgumentReader::refuse(std::string_view key, std::string_view reason) const {
  return Refusal{fmt::format("invalid args `{}` for command `{}`: {}", key, command_, reason)};
}

namespace arg {

std::expected<std::string, Refusal> Text::read(const ArgumentReader& reader) const {
  auto value = reader.lookup(key, false);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_string()) {
    return std::unexpected(reader.refuse(key, "invalid type: " + describe_json(**value) + ", expected a string"));
  }
  return (*value)->get<std::string>();
}

// A missing key and null both give no value; an empty text is still a value.
std::expected<std::optional<std::string>, Refusal> OptionalText::read(const ArgumentReader& reader) const {
  auto value = reader.lookup(key, true);
  if (!value) return std::unexpected(value.error());
  if ((*value)->is_null()) return std::nullopt;
  if (!(*value)->is_string()) {
    return std::unexpected(reader.refuse(key, "invalid type: " + describe_json(**value) + ", expected a string"));
  }
  return (*value)->get<std::string>();
}

std::expected<bool, Refusal> Boolean::read(const ArgumentReader& reader) const {
  auto value = reader.lookup(key, false);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_boolean()) {
    return std::unexpected(reader.refuse(key, "invalid type: " + describe_json(**value) + ", expected a boolean"));
  }
  return (*value)->get<bool>();
}

std::expected<std::uint32_t, Refusal> Count::read(const ArgumentReader& reader) const {
  auto value = reader.lookup(key, false);
  if (!value) return std::unexpected(value.error());
  auto number = whole_number<std::uint32_t>(**value, "u32");
  if (!number) return std::unexpected(reader.refuse(key, number.error()));
  return *number;
}

std::expected<std::int64_t, Refusal> Integer::read(const ArgumentReader& reader) const {
  auto value = reader.lookup(key, false);
  if (!value) return std::unexpected(value.error());
  auto number = whole_number<std::int64_t>(**value, "i64");
  if (!number) return std::unexpected(reader.refuse(key, number.error()));
  return *number;
}

// All or nothing: the first item that is no text refuses the whole list. An empty array gives an
// empty list.
std::expected<std::vector<std::string>, Refusal> TextList::read(const ArgumentReader& reader) const {
  auto value = reader.lookup(key, false);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_array()) {
    return std::unexpected(reader.refuse(key, "invalid type: " + describe_json(**value) + ", expected a sequence"));
  }
  std::vector<std::string> texts;
  for (const Json& item : **value) {
    if (!item.is_string()) {
      return std::unexpected(reader.refuse(key, "invalid type: " + describe_json(item) + ", expected a string"));
    }
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

// The Channel shares ownership of the reader's sink, so it can still send after the reader is
// gone.
std::expected<Channel, Refusal> Progress::read(const ArgumentReader& reader) const {
  auto value = reader.lookup(key, false);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_string()) {
    return std::unexpected(reader.refuse(key, "invalid type: " + describe_json(**value) + ", expected a string"));
  }
  const std::string text = (*value)->get<std::string>();
  constexpr std::string_view prefix = "__CHANNEL__:";
  std::uint64_t id = 0;
  const char* digits = text.data() + prefix.size();
  const char* end = text.data() + text.size();
  const bool well_formed = text.starts_with(prefix) && digits != end && std::from_chars(digits, end, id).ptr == end;
  if (!well_formed) {
    // Built without `refuse`, so this text names neither the key nor the command.
    return std::unexpected(
        Refusal{fmt::format("invalid channel value `{}`, expected a string in the `__CHANNEL__:ID` format", text)});
  }
  return Channel(reader.channels(), id);
}

}  // namespace arg
}  // namespace tarvane
