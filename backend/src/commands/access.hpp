#pragma once
// A user's access paths: the command that reads its five sources one
// request at a time and answers with the merged rows and every source's
// failure inside the result.

#include <string>

#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// Given the checked, trimmed address; a fresh client copy is taken before each request, so a
// disconnect shows as `notConnectedToServer` in the sources read after it.
Result<Json> list_user_access(AppState& state, const std::string& account);

void register_access_commands(CommandTable& table);

}  // namespace tarvane
