#pragma once
// The one NAS connection as stored: its row in `nas_connection` and its
// password in the secret store under the nil UUID. Configured (the row
// exists) and enabled (its flag) are separate: saving never switches the
// module on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/state.hpp"
#include "core/datetime.hpp"
#include "db/connection.hpp"
#include "secrets/secret_store.hpp"

namespace tarvane {

// The id of the only row and the key of the NAS password.
inline constexpr std::string_view nas_connection_id = "00000000-0000-0000-0000-000000000000";

struct NasConnectionRow {
  std::string tailscale_host;
  std::uint16_t port = 0;
  std::string username;
  std::string remote_path;
  bool enabled = false;
  bool show_root_label = false;
  Instant created_at;
  Instant updated_at;
};

// The settings as save_nas_connection stores them.
struct NasSettings {
  std::string tailscale_host;
  std::uint16_t port = 0;
  std::string username;
  std::string remote_path;
  bool show_root_label = false;
};

// The row, or none. The caller holds the database lock.
Result<std::optional<NasConnectionRow>> load_nas_connection_row(db::Connection& connection);
// The same under the database lock, taken and released here.
Result<std::optional<NasConnectionRow>> read_nas_connection_row(DatabaseLock& db);

// Blocking; on the blocking pool. The row first, then (with the lock
// released) the password when one is given.
Result<NasConnectionRow> upsert_nas_connection(DatabaseLock& db, SecretStore& secrets, const NasSettings& settings,
                                               const std::optional<std::string>& password);
// Switching on first needs a stored password; no row is `nasNotConfigured`.
Result<NasConnectionRow> update_nas_enabled(DatabaseLock& db, SecretStore& secrets, bool enabled);
// The password first, then the row; nothing stored is no failure.
Status delete_nas_connection_row(DatabaseLock& db, SecretStore& secrets);

}  // namespace tarvane
