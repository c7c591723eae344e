#pragma once
// The stored server connections: the rows of table `profiles` and each
// profile's sign-in token in the secret store. The profile and session
// commands both keep their data here.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/state.hpp"
#include "core/app_error.hpp"
#include "core/datetime.hpp"
#include "core/uuid.hpp"
#include "db/connection.hpp"
#include "secrets/secret_store.hpp"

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

// The values written to the profiles table.
struct ValidatedProfile {
  std::string name;
  std::string base_url;
  std::string username;
  // Never 0: a given 0 means not given.
  std::optional<std::int64_t> disk_capacity_bytes;
};

// The row with this id; profileNotFound when there is none. The caller holds
// the database lock.
Result<ProfileRow> get_profile(db::Connection& connection, const Uuid& id);
// get_profile under the database lock, taken and released here.
Result<ProfileRow> load_profile(DatabaseLock& db, const Uuid& id);
// Every row, ordered by name without regard to case.
Result<std::vector<ProfileRow>> list_profile_rows(db::Connection& connection);

// A new row, not connected yet, created now. A broken uniqueness rule is the
// database error as it came.
Status insert_profile(db::Connection& connection, const Uuid& id, const ValidatedProfile& profile);
// Name, address, user name and capacity of an existing row; profileNotFound
// when the row is gone.
Status update_profile_row(db::Connection& connection, const Uuid& id, const ValidatedProfile& profile);
// Records the time of a successful connect; profileNotFound when the row is gone.
Status touch_last_connected(db::Connection& connection, const Uuid& id);
// The statistics range in days, stored as given (the profile list reads an
// unknown one as the default); profileNotFound when the row is gone.
Status store_stats_range(db::Connection& connection, const Uuid& id, std::uint32_t days);

// The stored token first, then the row, on the blocking pool; profileNotFound
// when the row was already gone.
Status delete_profile_and_token(AppState& state, const Uuid& id);

// The profile's sign-in token, none when it has none. These run on the
// blocking pool and are awaited; a job that ends abnormally is internalError.
Result<std::optional<std::string>> read_stored_token(AppState& state, const Uuid& id);
Status store_token(AppState& state, const Uuid& id, const std::string& token);
Status delete_stored_token(AppState& state, const Uuid& id);

}  // namespace tarvane
