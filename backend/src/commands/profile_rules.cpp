/*
 * Turns the typed form of a server connection into the values that are stored, refusing at the
 * first rule that fails. The JSON record is read into a ProfileInput with its texts as sent;
 * validate_profile_input then trims the names and passes the address through normalize_base_url.
 * What gets stored is the address as the parsed URL prints it, so two spellings that normalize
 * alike compare equal later. The last function translates a database error after a write.
 */
#include "commands/profile_rules.hpp"

#include <fmt/format.h>

#include <limits>

#include "core/encoding.hpp"
#include "core/input_record.hpp"

namespace tarvane {
std::expected<ProfileInput, std::string> ProfileInput::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct ProfileInput");
  auto name = record::required_text(value, "name");
  if (!name) return std::unexpected(name.error());
  auto base_url = record::required_text(value, "baseUrl");
  if (!base_url) return std::unexpected(base_url.error());
  auto username = record::required_text(value, "username");
  if (!username) return std::unexpected(username.error());
  auto capacity = record::optional_unsigned(value, "diskCapacityBytes");
  if (!capacity) return std::unexpected(capacity.error());
  return ProfileInput{std::move(*name), std::move(*base_url), std::move(*username), *capacity};
}

Result<Url> normalize_base_url(std::string_view typed) {
  const std::string trimmed(trim_white_space(typed));
  if (trimmed.empty()) return fail(ErrorCode::emptyAddress);
  // Refused before parsing: a plain-HTTP address is never worth a closer look.
  if (trimmed.starts_with("http://")) return fail(ErrorCode::insecureUrl, trimmed);
  const std::string candidate = trimmed.find("://") != std::string::npos ? trimmed : "https://" + trimmed;
  auto url = parse_url(candidate);
  if (!url) return fail(ErrorCode::invalidUrl, fmt::format("{} ({})", trimmed, url.error().message()));
  if (url->scheme != "https") return fail(ErrorCode::insecureUrl, trimmed);
  if (url->host_text().empty()) return fail(ErrorCode::invalidUrl, trimmed);
  if (!url->username.empty() || !url->password.empty()) return fail(ErrorCode::addressContainsCredentials);
  // Relative request paths are joined below the base, so it must end in "/".
  if (auto* segments = std::get_if<PathSegments>(&url->path); segments && !url->path_text().ends_with('/')) {
    segments->push_back("");
  }
  return std::move(*url);
}

Result<ValidatedProfile> validate_profile_input(const ProfileInput& input) {
  ValidatedProfile profile;
  profile.name = trim_white_space(input.name);
  if (profile.name.empty()) return fail(ErrorCode::emptyProfileName);
  profile.username = trim_white_space(input.username);
  if (profile.username.empty()) return fail(ErrorCode::emptyUsername);
  auto url = normalize_base_url(input.base_url);
  if (!url) return fail(url);
  profile.base_url = url->href();
  // A capacity of 0 is treated like a missing one: the profile's field keeps its initial value.
  if (input.disk_capacity_bytes && *input.disk_capacity_bytes != 0) {
    // The column is a signed 64-bit integer: a larger value would be stored
    // negative and read back as not set.
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Compared while still unsigned, before the cast: 9223372036854775807 passes and
    // 9223372036854775808 is refused.
    if (*input.disk_capacity_bytes > largest) {
      return fail(ErrorCode::invalidRequestData,
                  fmt::format("diskCapacityBytes {} is above {}", *input.disk_capacity_bytes, largest));
    }
    profile.disk_capacity_bytes = static_cast<std::int64_t>(*input.disk_capacity_bytes);
  }
  return profile;
}

AppError map_profile_unique_error(AppError database_error) {
  // The broken rule is recognised by SQLite's message text, so this depends on the detail still
  // carrying that wording when it gets here.
  if (database_error.detail() && database_error.detail()->find("UNIQUE constraint failed") != std::string::npos) {
    return AppError::plain(ErrorCode::duplicateProfile);
  }
  return database_error;
}

}  // namespace tarvane
