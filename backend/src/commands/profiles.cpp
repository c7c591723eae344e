/*
 * Carries out the stored-connection commands, from the argument as sent to the JSON answer. Writes
 * validate their input before taking a lock, and create and update then read the row back, so the
 * answer shows what the database holds. Update and delete also hold the session mutex throughout,
 * because changing a profile can end the session that uses it. Where both are needed, the session
 * mutex is taken before the database connection; new code must keep that order to avoid a
 * deadlock.
 */
#include "commands/profiles.hpp"

namespace tarvane {

Json profile_dto(const ProfileRow& row) {
  return Json{{"id", row.id.text()},
              {"name", row.name},
              {"baseUrl", row.base_url},
              {"username", row.username},
              {"lastConnectedAt", optional_rfc3339(row.last_connected_at)},
              {"diskCapacityBytes", row.disk_capacity_bytes ? Json(*row.disk_capacity_bytes) : Json(nullptr)},
              {"statsRangeDays", row.stats_range_days}};
}

Result<Json> list_profiles(AppState& state) {
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  auto rows = list_profile_rows(**connection);
  if (!rows) return fail(rows);
  Json list = Json::array();
  for (const ProfileRow& row : *rows) list.push_back(profile_dto(row));
  return list;
}

Result<Json> create_profile(AppState& state, const ProfileInput& input) {
  auto profile = validate_profile_input(input);
  if (!profile) return fail(profile);
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  auto id = Uuid::random();
  if (!id) return fail(id);
  // Duplicates are found by the insert itself, not by a query beforehand; the table's uniqueness
  // rule decides and its error is translated.
  if (auto inserted = insert_profile(**connection, *id, *profile); !inserted) {
    return fail(map_profile_unique_error(std::move(inserted.error())));
  }
  auto row = get_profile(**connection, *id);
  if (!row) return fail(row);
  return profile_dto(*row);
}

Result<Json> update_profile(AppState& state, const std::string& id_argument, const ProfileInput& input) {
  auto id = parse_profile_id(id_argument);
  if (!id) return fail(id);
  auto profile = validate_profile_input(input);
  if (!profile) return fail(profile);
  // Held until the function returns, so code that takes this mutex cannot see the session between
  // the token's removal and the row's update.
  std::unique_lock session(state.session->mutex);
  // Given the database rather than a locked connection, and called before this function takes the
  // connection lock further down.
  auto stored = load_profile(*state.db, *id);
  if (!stored) return fail(stored);

  // A token was issued for one server and one account; it must not survive a
  // change of either. Both are compared byte for byte.
  if (stored->base_url != profile->base_url || stored->username != profile->username) {
    if (auto deleted = delete_stored_token(state, *id); !deleted) return fail(deleted);
    // Only a session of this very profile ends; one opened for another profile goes on.
    if (state.session->value && state.session->value->profile_id == *id) state.session->value.reset();
  }

  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  if (auto updated = update_profile_row(**connection, *id, *profile); !updated) {
    return fail(map_profile_unique_error(std::move(updated.error())));
  }
  auto row = get_profile(**connection, *id);
  if (!row) return fail(row);
  return profile_dto(*row);
}

Status delete_profile(AppState& state, const std::string& id_argument) {
  auto id = parse_profile_id(id_argument);
  if (!id) return fail(id);
  std::unique_lock session(state.session->mutex);
  // The session is ended under the same lock that covers the delete, so no holder of the mutex
  // finds a session whose profile is already gone.
  if (state.session->value && state.session->value->profile_id == *id) state.session->value.reset();
  return delete_profile_and_token(state, *id);
}

void register_profile_commands(CommandTable& table) {
  table.add("list_profiles", [](AppState& state) { return list_profiles(state); });
  table.add(
      "create_profile", [](AppState& state, ProfileInput input) { return create_profile(state, input); },
      arg::Record<ProfileInput>{"input"});
  table.add(
      "update_profile",
      [](AppState& state, std::string id, ProfileInput input) { return update_profile(state, id, input); },
      arg::Text{"id"}, arg::Record<ProfileInput>{"input"});
  table.add(
      "delete_profile",
      [](AppState& state, std::string id) -> Result<Json> {
        // A Status carries no value, so success is answered as JSON null.
        if (auto deleted = delete_profile(state, id); !deleted) return fail(deleted);
        return Json(nullptr);
      },
      arg::Text{"id"});
}

}  // namespace tarvane
