// The records the interface sends to the account commands.

#include "commands/users.hpp"
#include "core/input_record.hpp"

namespace tarvane {
namespace {

using record::Read;

// Absent: unchanged; null: cleared; a number: the new quota.
Read<std::optional<api::QuotaChange>> quota_change(const Json& object, std::string_view key) {
  // A null pointer means the key is missing, which differs from a key whose value is JSON null.
  // Merging the two cases would make an update that leaves out the quota clear it.
  const Json* value = record::field(object, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_null()) return api::QuotaChange{api::ClearQuota{}};
  auto number = record::unsigned_number(*value);
  if (!number) return std::unexpected(number.error());
  // The upper limit is not applied here; checked_update does that, so a number that is too large
  // fails there as invalidQuota.
  return api::QuotaChange{*number};
}

}  // namespace

// Keys are read in a fixed order and the first bad one ends the read, so a record with several
// faults reports one.
std::expected<NewUserInput, std::string> NewUserInput::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct NewUserInput");
  auto email = record::required_text(value, "email");
  if (!email) return std::unexpected(email.error());
  auto name = record::optional_text(value, "name");
  if (!name) return std::unexpected(name.error());
  auto password = record::required_text(value, "password");
  if (!password) return std::unexpected(password.error());
  // Absence is not an error: the account is then created as non-staff through value_or(false)
  // below.
  auto is_staff = record::optional_boolean(value, "isStaff");
  if (!is_staff) return std::unexpected(is_staff.error());
  auto quota = record::optional_unsigned(value, "quotaTotalMb");
  if (!quota) return std::unexpected(quota.error());
  // The inner braces fill the api::NewUser base. Designated initializers must follow the order in
  // which its fields are declared.
  return NewUserInput{{.email = std::move(*email),
                       .name = std::move(*name),
                       .password = std::move(*password),
                       .is_staff = is_staff->value_or(false),
                       .quota_total_mb = *quota}};
}

std::expected<UserUpdateInput, std::string> UserUpdateInput::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct UserUpdateInput");
  auto name = record::optional_text(value, "name");
  if (!name) return std::unexpected(name.error());
  auto quota = quota_change(value, "quotaTotalMb");
  if (!quota) return std::unexpected(quota.error());
  auto is_active = record::optional_boolean(value, "isActive");
  if (!is_active) return std::unexpected(is_active.error());
  // Both flags stay optional with no default, unlike in creation. Defaulting an absent isStaff to
  // false here would take staff rights away from an account whose name alone was being changed.
  auto is_staff = record::optional_boolean(value, "isStaff");
  if (!is_staff) return std::unexpected(is_staff.error());
  return UserUpdateInput{
      {.name = std::move(*name), .quota_total_mb = *quota, .is_active = *is_active, .is_staff = *is_staff}};
}

}  // namespace tarvane
