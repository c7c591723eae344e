#pragma once
// The NAS module's fourteen commands: the four settings commands here, the
// session commands (nas_session) and the File Station commands (nas_files).

#include <optional>
#include <string>

#include "app/commands.hpp"
#include "app/state.hpp"
#include "commands/nas_settings.hpp"
#include "core/json.hpp"

namespace tarvane {

// Each answers with the state afterwards: {connection, hasPassword, connected}.
Result<Json> nas_status(AppState& state);
// Path rule first, then the address; trimmed host and user stored; the
// password (untrimmed) only when given. A live session is left as it is.
Result<Json> save_nas_connection(AppState& state, const NasConnectionInputDto& input,
                                 const std::optional<std::string>& password);
// Drops the live session first, then the password, then the row.
Result<Json> delete_nas_connection(AppState& state);
// Switching off drops the live session; switching on needs a stored password.
Result<Json> set_nas_enabled(AppState& state, bool enabled);

void register_nas_commands(CommandTable& table);

}  // namespace tarvane
