#pragma once
// The stored server connections (table `profiles`) and their four commands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/profile_rules.hpp"
#include "core/app_error.hpp"
#include "app/commands.hpp"
#include "core/datetime.hpp"
#include "core/json.hpp"
#include "app/state.hpp"
#include "core/uuid.hpp"
#include "db/connection.hpp"

namespace tarvane {

// One stored profile, read leniently: hand-edited capacities and ranges read
// as not set and as the default instead of hiding the row.
struct ProfileRow {
  Uuid id;
  std::string name;
  std::string base_url;
  std::string username;
  Instant created_at;
  std::optional<Instant> last_connected_at;
  // Absent when NULL or negative.
  std::optional<std::int64_t> disk_capacity_bytes;
  // Always 7, 30 or 90.
  std::uint32_t stats_range_days = 30;
};

// The row with this id; profileNotFound when there is none. The caller holds
// the database lock.
Result<ProfileRow> get_profile(db::Connection& connection, const Uuid& id);
// get_profile under the database lock, taken and released here.
Result<ProfileRow> load_profile(DatabaseLock& db, const Uuid& id);
// The profile as the interface sees it.
Json to_profile(const ProfileRow& row);

// Records the time of a successful connect; profileNotFound when the row is gone.
Status touch_last_connected(db::Connection& connection, const Uuid& id);

Result<Json> list_profiles(AppState& state);
Result<Json> create_profile(AppState& state, const ProfileInput& input);
Result<Json> update_profile(AppState& state, const std::string& id, const ProfileInput& input);
Status delete_profile(AppState& state, const std::string& id);

// list_profiles, create_profile, update_profile, delete_profile.
void register_profile_commands(CommandTable& table);

}  // namespace tarvane
