#include "commands/profiles.hpp"

#include <fmt/format.h>

#include "commands/session.hpp"
#include "core/datetime.hpp"
#include "core/task_runtime.hpp"

namespace tarvane {
namespace {

constexpr std::string_view profile_columns =
    "id, name, base_url, username, created_at, last_connected_at, disk_capacity_bytes, stats_range_days";

// The eight columns as stored, before any checking.
struct RawProfileRow {
  std::string id;
  std::string name;
  std::string base_url;
  std::string username;
  std::string created_at;
  std::optional<std::string> last_connected_at;
  std::optional<std::int64_t> disk_capacity_bytes;
  std::optional<std::int64_t> stats_range_days;
};

Result<RawProfileRow> read_profile_row(const db::Statement& row) {
  RawProfileRow raw;
  std::string* texts[] = {&raw.id, &raw.name, &raw.base_url, &raw.username, &raw.created_at};
  for (int column = 0; column < 5; ++column) {
    auto text = row.text(column);
    if (!text) return fail(text);
    *texts[column] = std::move(*text);
  }
  auto last_connected = row.optional_text(5);
  if (!last_connected) return fail(last_connected);
  raw.last_connected_at = std::move(*last_connected);
  auto capacity = row.optional_integer(6);
  if (!capacity) return fail(capacity);
  raw.disk_capacity_bytes = *capacity;
  auto range = row.optional_integer(7);
  if (!range) return fail(range);
  raw.stats_range_days = *range;
  return raw;
}

// Prepares `sql` with `values` bound to ?1, ?2, ... in order.
template <class... Values>
Result<db::Statement> prepare_bound(db::Connection& connection, std::string_view sql, const Values&... values) {
  auto statement = connection.prepare(sql);
  if (!statement) return fail(statement);
  Status bound;
  int index = 0;
  ((bound = bound ? statement->bind(++index, values) : bound), ...);
  if (!bound) return fail(bound);
  return std::move(*statement);
}

Result<Instant> parse_stored_time(const std::string& text) {
  auto parsed = parse_lenient_datetime(text);
  if (!parsed) return fail(AppError::internal(std::move(parsed.error())));
  if (!*parsed) return fail(AppError::internal("premature end of input"));
  return **parsed;
}

// Hand-edited rows are expected: a negative capacity reads as not set and an
// unknown range as the default, rather than hiding the row.
Result<ProfileRow> parse_profile_row(RawProfileRow raw) {
  auto id = Uuid::parse(raw.id);
  if (!id) return fail(AppError::internal(std::move(id.error())));
  auto created_at = parse_stored_time(raw.created_at);
  if (!created_at) return fail(created_at);
  std::optional<Instant> last_connected_at;
  if (raw.last_connected_at) {
    auto parsed = parse_stored_time(*raw.last_connected_at);
    if (!parsed) return fail(parsed);
    last_connected_at = *parsed;
  }
  std::optional<std::int64_t> capacity;
  if (raw.disk_capacity_bytes && *raw.disk_capacity_bytes >= 0) capacity = raw.disk_capacity_bytes;
  const std::int64_t range = raw.stats_range_days.value_or(30);
  return ProfileRow{.id = *id,
                    .name = std::move(raw.name),
                    .base_url = std::move(raw.base_url),
                    .username = std::move(raw.username),
                    .created_at = *created_at,
                    .last_connected_at = last_connected_at,
                    .disk_capacity_bytes = capacity,
                    .stats_range_days = range == 7 || range == 90 ? static_cast<std::uint32_t>(range) : 30u};
}

Json to_profile_list(std::vector<ProfileRow>& rows) {
  Json list = Json::array();
  for (const ProfileRow& row : rows) list.push_back(to_profile(row));
  return list;
}

// The blocking part of delete_profile: token first, then the row.
Status delete_profile_task(std::shared_ptr<DatabaseLock> db, std::shared_ptr<SecretStore> secrets, Uuid id) {
  if (auto removed = secrets->remove(id.text()); !removed) return removed;
  auto connection = db->lock();
  if (!connection) return fail(connection);
  const std::string id_text = id.text();
  auto statement = prepare_bound(**connection, "DELETE FROM profiles WHERE id = ?1", std::string_view(id_text));
  if (!statement) return fail(statement);
  auto changed = statement->run();
  if (!changed) return fail(changed);
  if (*changed == 0) return fail(AppError::profile_not_found(id_text));
  return {};
}

}  // namespace

Result<ProfileRow> get_profile(db::Connection& connection, const Uuid& id) {
  const std::string id_text = id.text();
  auto statement = prepare_bound(connection, fmt::format("SELECT {} FROM profiles WHERE id = ?1", profile_columns),
                                 std::string_view(id_text));
  if (!statement) return fail(statement);
  auto raw = db::first_row<RawProfileRow>(*statement, read_profile_row);
  if (!raw) return fail(raw);
  if (!*raw) return fail(AppError::profile_not_found(id_text));
  return parse_profile_row(std::move(**raw));
}

Result<ProfileRow> load_profile(DatabaseLock& db, const Uuid& id) {
  auto connection = db.lock();
  if (!connection) return fail(connection);
  return get_profile(**connection, id);
}

Json to_profile(const ProfileRow& row) {
  return Json{{"id", row.id.text()},
              {"name", row.name},
              {"baseUrl", row.base_url},
              {"username", row.username},
              {"lastConnectedAt", optional_rfc3339(row.last_connected_at)},
              {"diskCapacityBytes", row.disk_capacity_bytes ? Json(*row.disk_capacity_bytes) : Json(nullptr)},
              {"statsRangeDays", row.stats_range_days}};
}

Status touch_last_connected(db::Connection& connection, const Uuid& id) {
  const std::string id_text = id.text();
  const std::string now = format_rfc3339(now_utc());
  auto statement = prepare_bound(connection, "UPDATE profiles SET last_connected_at = ?2 WHERE id = ?1",
                                 std::string_view(id_text), std::string_view(now));
  if (!statement) return fail(statement);
  auto changed = statement->run();
  if (!changed) return fail(changed);
  if (*changed == 0) return fail(AppError::profile_not_found(id.text()));
  return {};
}

Result<Json> list_profiles(AppState& state) {
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  auto statement =
      (*connection)->prepare(fmt::format("SELECT {} FROM profiles ORDER BY name COLLATE NOCASE", profile_columns));
  if (!statement) return fail(statement);
  auto raws = db::collect_rows<RawProfileRow>(*statement, read_profile_row);
  if (!raws) return fail(raws);
  std::vector<ProfileRow> rows;
  for (RawProfileRow& raw : *raws) {
    auto row = parse_profile_row(std::move(raw));
    if (!row) return fail(row);
    rows.push_back(std::move(*row));
  }
  return to_profile_list(rows);
}

Result<Json> create_profile(AppState& state, const ProfileInput& input) {
  auto profile = validate_profile_input(input);
  if (!profile) return fail(profile);
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  auto id = Uuid::random();
  if (!id) return fail(id);
  const std::string id_text = id->text();
  const std::string created_at = format_rfc3339(now_utc());
  auto statement = prepare_bound(**connection,
                                 "INSERT INTO profiles\n"
                                 "(id, name, base_url, username, created_at, last_connected_at, disk_capacity_bytes)\n"
                                 "VALUES (?1, ?2, ?3, ?4, ?5, NULL, ?6)",
                                 std::string_view(id_text), std::string_view(profile->name),
                                 std::string_view(profile->base_url), std::string_view(profile->username),
                                 std::string_view(created_at), profile->disk_capacity_bytes);
  if (!statement) return fail(statement);
  if (auto inserted = statement->run(); !inserted) return fail(map_profile_unique_error(std::move(inserted.error())));
  auto row = get_profile(**connection, *id);
  if (!row) return fail(row);
  return to_profile(*row);
}

Result<Json> update_profile(AppState& state, const std::string& id_argument, const ProfileInput& input) {
  auto id = parse_profile_id(id_argument);
  if (!id) return fail(id);
  auto profile = validate_profile_input(input);
  if (!profile) return fail(profile);
  std::unique_lock session(state.session->mutex);
  auto stored = load_profile(*state.db, *id);
  if (!stored) return fail(stored);

  // A token was issued for one server and one account; it must not survive a
  // change of either. Both are compared byte for byte.
  if (stored->base_url != profile->base_url || stored->username != profile->username) {
    if (auto deleted = delete_stored_token(state, *id); !deleted) return fail(deleted);
    if (state.session->value && state.session->value->profile_id == *id) state.session->value.reset();
  }

  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  const std::string id_text = id->text();
  auto statement = prepare_bound(**connection,
                                 "UPDATE profiles\n"
                                 "SET name = ?2, base_url = ?3, username = ?4, disk_capacity_bytes = ?5\n"
                                 "WHERE id = ?1",
                                 std::string_view(id_text), std::string_view(profile->name),
                                 std::string_view(profile->base_url), std::string_view(profile->username),
                                 profile->disk_capacity_bytes);
  if (!statement) return fail(statement);
  auto changed = statement->run();
  if (!changed) return fail(map_profile_unique_error(std::move(changed.error())));
  if (*changed == 0) return fail(AppError::profile_not_found(id->text()));
  auto row = get_profile(**connection, *id);
  if (!row) return fail(row);
  return to_profile(*row);
}

Status delete_profile(AppState& state, const std::string& id_argument) {
  auto id = parse_profile_id(id_argument);
  if (!id) return fail(id);
  std::unique_lock session(state.session->mutex);
  if (state.session->value && state.session->value->profile_id == *id) state.session->value.reset();
  auto job = run_blocking([db = state.db, secrets = state.secrets, id = *id] { return delete_profile_task(db, secrets, id); });
  if (!job) return fail(job);
  return std::move(*job);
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
        if (auto deleted = delete_profile(state, id); !deleted) return fail(deleted);
        return Json(nullptr);
      },
      arg::Text{"id"});
}

}  // namespace tarvane
