// The records the interface sends to the account commands. Refusals read as
// the dispatcher's own argument messages.

#include <fmt/format.h>

#include "commands/users.hpp"
#include "core/arguments.hpp"

namespace tarvane {
namespace {

template <class T>
using Read = std::expected<T, std::string>;

std::unexpected<std::string> invalid_type(const Json& value, std::string_view expected) {
  return std::unexpected("invalid type: " + describe_json(value) + ", expected " + std::string(expected));
}

const Json* member(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

Read<std::string> required_text(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::unexpected(fmt::format("missing field `{}`", key));
  if (!value->is_string()) return invalid_type(*value, "a string");
  return value->get<std::string>();
}

// Absent and null are both none.
Read<std::optional<std::string>> optional_text(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) return invalid_type(*value, "a string");
  return value->get<std::string>();
}

Read<std::optional<bool>> optional_boolean(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) return invalid_type(*value, "a boolean");
  return value->get<bool>();
}

Read<std::uint64_t> megabytes(const Json& value) {
  // Parsed text holds positives as unsigned; a value built in code may hold
  // them signed.
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    return value.get<std::uint64_t>();
  }
  if (value.is_number_integer()) return std::unexpected("invalid value: " + describe_json(value) + ", expected u64");
  return invalid_type(value, "u64");
}

Read<std::optional<std::uint64_t>> optional_megabytes(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  auto number = megabytes(*value);
  if (!number) return std::unexpected(number.error());
  return *number;
}

// Absent: unchanged; null: cleared; a number: the new quota.
Read<std::optional<api::QuotaChange>> quota_change(const Json& object, std::string_view key) {
  const Json* value = member(object, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_null()) return api::QuotaChange{api::ClearQuota{}};
  auto number = megabytes(*value);
  if (!number) return std::unexpected(number.error());
  return api::QuotaChange{*number};
}

}  // namespace

std::expected<NewUserInput, std::string> NewUserInput::from_json(const Json& value) {
  if (!value.is_object()) return invalid_type(value, "struct NewUserInput");
  auto email = required_text(value, "email");
  if (!email) return std::unexpected(email.error());
  auto name = optional_text(value, "name");
  if (!name) return std::unexpected(name.error());
  auto password = required_text(value, "password");
  if (!password) return std::unexpected(password.error());
  auto is_staff = optional_boolean(value, "isStaff");
  if (!is_staff) return std::unexpected(is_staff.error());
  auto quota = optional_megabytes(value, "quotaTotalMb");
  if (!quota) return std::unexpected(quota.error());
  return NewUserInput{.email = std::move(*email),
                      .name = std::move(*name),
                      .password = std::move(*password),
                      .is_staff = is_staff->value_or(false),
                      .quota_total_mb = *quota};
}

}  // namespace tarvane

namespace tarvane::api {

std::expected<UserUpdateInput, std::string> UserUpdateInput::from_json(const Json& value) {
  if (!value.is_object()) return invalid_type(value, "struct UserUpdateInput");
  auto name = optional_text(value, "name");
  if (!name) return std::unexpected(name.error());
  auto quota = quota_change(value, "quotaTotalMb");
  if (!quota) return std::unexpected(quota.error());
  auto is_active = optional_boolean(value, "isActive");
  if (!is_active) return std::unexpected(is_active.error());
  auto is_staff = optional_boolean(value, "isStaff");
  if (!is_staff) return std::unexpected(is_staff.error());
  return UserUpdateInput{
      .name = std::move(*name), .quota_total_mb = *quota, .is_active = *is_active, .is_staff = *is_staff};
}

}  // namespace tarvane::api
