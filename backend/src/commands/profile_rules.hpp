#pragma once
// The rules between what was typed into the profile form and what is stored:
// the canonical server address, the field checks, and the meaning of a broken
// uniqueness rule. Pure functions: no input or output, no locks, no state.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/profile_store.hpp"
#include "core/app_error.hpp"
#include "core/json.hpp"
#include "core/url.hpp"

namespace tarvane {

// The `input` argument of create_profile and update_profile. It carries no
// password: passwords never reach the profiles table.
struct ProfileInput {
  std::string name;
  std::string base_url;
  std::string username;
  std::optional<std::uint64_t> disk_capacity_bytes;

  static std::expected<ProfileInput, std::string> from_json(const Json& value);
};

// HTTPS, no credentials, host present, path ending in "/". Details name the
// typed address trimmed, never the candidate with a scheme put in front.
Result<Url> normalize_base_url(std::string_view typed);

// Name, then user name, then address, then capacity.
Result<ValidatedProfile> validate_profile_input(const ProfileInput& input);

// A failed profile write: duplicateProfile when a uniqueness rule of the table
// broke, the database error unchanged otherwise.
AppError map_profile_unique_error(AppError database_error);

}  // namespace tarvane
