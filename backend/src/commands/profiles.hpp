#pragma once
// The four commands of the stored server connections.

#include <string>

#include "app/commands.hpp"
#include "app/profile_store.hpp"
#include "app/state.hpp"
#include "commands/profile_rules.hpp"
#include "core/app_error.hpp"
#include "core/json.hpp"

namespace tarvane {

// The profile as the interface sees it.
Json profile_dto(const ProfileRow& row);

Result<Json> list_profiles(AppState& state);
Result<Json> create_profile(AppState& state, const ProfileInput& input);
Result<Json> update_profile(AppState& state, const std::string& id, const ProfileInput& input);
Status delete_profile(AppState& state, const std::string& id);

// list_profiles, create_profile, update_profile, delete_profile.
void register_profile_commands(CommandTable& table);

}  // namespace tarvane
