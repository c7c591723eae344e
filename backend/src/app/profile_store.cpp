/*
 * Keeps the server profiles in the database and each profile's token in the secret store, keyed by
 * the text of the profile's id. Functions taking a connection run on the lock their caller already
 * holds, while load_profile takes the lock itself. Rows are read raw first and then checked, so
 * reading and judging stay apart. The token functions and the deletion, which touches both stores,
 * run as jobs on the blocking pool, and the caller waits for their result.
 */
#include "app/profile_store.hpp"

#include <fmt/format.h>

#include "core/task_runtime.hpp"
#include "db/row_reader.hpp"
#include "db/statements.hpp"

namespace tarvane {
namespace {

// Shared by both SELECTs. Its order is the order of the members in read_profile_row, so a new
// column has to be added to both.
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
  return db::read_row(row, &RawProfileRow::id, &RawProfileRow::name, &RawProfileRow::base_url, &RawProfileRow::username,
                      &RawProfileRow::created_at, &RawProfileRow::last_connected_at,
                      &RawProfileRow::disk_capacity_bytes, &RawProfileRow::stats_range_days);
}

// Hand-edited rows are expected: a negative capacity reads as not set and an
// unknown range as the default, rather than hiding the row.
Result<ProfileRow> parse_profile_row(RawProfileRow raw) {
  // Unlike the capacity and the range, a malformed id or date has no substitute and fails the row.
  auto id = Uuid::parse(raw.id);
  if (!id) return fail(AppError::internal(std::move(id.error())));
  auto created_at = parse_stored_datetime(raw.created_at);
  if (!created_at) return fail(created_at);
  std::optional<Instant> last_connected_at;
  // A NULL stays none, meaning no connection was recorded yet; a text that is present must parse.
  if (raw.last_connected_at) {
    auto parsed = parse_stored_datetime(*raw.last_connected_at);
    if (!parsed) return fail(parsed);
    last_connected_at = *parsed;
  }
  std::optional<std::int64_t> capacity;
  // Zero is kept as a real capacity; only a negative value is dropped.
  if (raw.disk_capacity_bytes && *raw.disk_capacity_bytes >= 0) capacity = raw.disk_capacity_bytes;
  const std::int64_t range = raw.stats_range_days.value_or(30);
  // 7 and 90 pass through; NULL, 30 and a value such as 45 all give 30. Comparing before the cast
  // keeps negative or oversized numbers from being narrowed.
  return ProfileRow{.id = *id,
                    .name = std::move(raw.name),
                    .base_url = std::move(raw.base_url),
                    .username = std::move(raw.username),
                    .created_at = *created_at,
                    .last_connected_at = last_connected_at,
                    .disk_capacity_bytes = capacity,
                    .stats_range_days = range == 7 || range == 90 ? static_cast<std::uint32_t>(range) : 30u};
}

Status delete_profile_task(std::shared_ptr<DatabaseLock> db, std::shared_ptr<SecretStore> secrets, Uuid id) {
  // The token goes first, before the database is locked. If that fails the profile stays listed
  // and the deletion can be tried again, whereas the other order could leave a token without a
  // profile.
  if (auto removed = secrets->remove(id.text()); !removed) return removed;
  auto connection = db->lock();
  if (!connection) return fail(connection);
  const std::string id_text = id.text();
  auto statement = db::prepare_bound(**connection, "DELETE FROM profiles WHERE id = ?1", std::string_view(id_text));
  if (!statement) return fail(statement);
  auto changed = statement->run();
  if (!changed) return fail(changed);
  // Reached after the token's removal, so an unknown id still clears a token stored under it.
  if (*changed == 0) return fail(AppError::profile_not_found(id_text));
  return {};
}

// A secret-store job on the blocking pool, awaited.
template <class Job>
auto on_blocking_pool(Job job) -> decltype(job()) {
  // Two results are nested here: done tells whether the job could be run, *done is what the job
  // itself returned. The declared return type folds both kinds of failure into the job's own type,
  // so callers check only once.
  auto done = run_blocking(std::move(job));
  if (!done) return fail(done);
  return std::move(*done);
}

}  // namespace

Result<ProfileRow> get_profile(db::Connection& connection, const Uuid& id) {
  const std::string id_text = id.text();
  auto statement = db::prepare_bound(connection, fmt::format("SELECT {} FROM profiles WHERE id = ?1", profile_columns),
                                     std::string_view(id_text));
  if (!statement) return fail(statement);
  auto raw = db::first_row<RawProfileRow>(*statement, read_profile_row);
  if (!raw) return fail(raw);
  // An empty result is an error here, as the caller named a particular profile.
  if (!*raw) return fail(AppError::profile_not_found(id_text));
  return parse_profile_row(std::move(**raw));
}

Result<ProfileRow> load_profile(DatabaseLock& db, const Uuid& id) {
  // The guard lives until the return, so the lock covers both the query and the parsing of the
  // row.
  auto connection = db.lock();
  if (!connection) return fail(connection);
  return get_profile(**connection, id);
}

Result<std::vector<ProfileRow>> list_profile_rows(db::Connection& connection) {
  auto statement =
      connection.prepare(fmt::format("SELECT {} FROM profiles ORDER BY name COLLATE NOCASE", profile_columns));
  if (!statement) return fail(statement);
  auto raws = db::collect_rows<RawProfileRow>(*statement, read_profile_row);
  if (!raws) return fail(raws);
  std::vector<ProfileRow> rows;
  for (RawProfileRow& raw : *raws) {
    auto row = parse_profile_row(std::move(raw));
    // One row that can't be parsed fails the whole list instead of being skipped.
    if (!row) return fail(row);
    rows.push_back(std::move(*row));
  }
  return rows;
}

Status insert_profile(db::Connection& connection, const Uuid& id, const ValidatedProfile& profile) {
  const std::string id_text = id.text();
  const std::string created_at = format_rfc3339(now_utc());
  auto statement =
      db::prepare_bound(connection,
                        "INSERT INTO profiles\n"
                        "(id, name, base_url, username, created_at, last_connected_at, disk_capacity_bytes)\n"
                        "VALUES (?1, ?2, ?3, ?4, ?5, NULL, ?6)",
                        std::string_view(id_text), std::string_view(profile.name), std::string_view(profile.base_url),
                        std::string_view(profile.username), std::string_view(created_at), profile.disk_capacity_bytes);
  if (!statement) return fail(statement);
  auto inserted = statement->run();
  if (!inserted) return fail(inserted);
  return {};
}

Status update_profile_row(db::Connection& connection, const Uuid& id, const ValidatedProfile& profile) {
  const std::string id_text = id.text();
  auto statement =
      db::prepare_bound(connection,
                        "UPDATE profiles\n"
                        "SET name = ?2, base_url = ?3, username = ?4, disk_capacity_bytes = ?5\n"
                        "WHERE id = ?1",
                        std::string_view(id_text), std::string_view(profile.name), std::string_view(profile.base_url),
                        std::string_view(profile.username), profile.disk_capacity_bytes);
  if (!statement) return fail(statement);
  auto changed = statement->run();
  if (!changed) return fail(changed);
  // The UPDATE itself succeeds for an unknown id; only the count of changed rows reveals it.
  if (*changed == 0) return fail(AppError::profile_not_found(id_text));
  return {};
}

Status touch_last_connected(db::Connection& connection, const Uuid& id) {
  const std::string id_text = id.text();
  const std::string now = format_rfc3339(now_utc());
  auto statement = db::prepare_bound(connection, "UPDATE profiles SET last_connected_at = ?2 WHERE id = ?1",
                                     std::string_view(id_text), std::string_view(now));
  if (!statement) return fail(statement);
  auto changed = statement->run();
  if (!changed) return fail(changed);
  if (*changed == 0) return fail(AppError::profile_not_found(id.text()));
  return {};
}

Status store_stats_range(db::Connection& connection, const Uuid& id, std::uint32_t days) {
  const std::string id_text = id.text();
  // The number is stored as given, without a range check. parse_profile_row judges it on reading,
  // so storing 45 succeeds but reads back as 30.
  auto statement = db::prepare_bound(connection, "UPDATE profiles SET stats_range_days = ?2 WHERE id = ?1",
                                     std::string_view(id_text), static_cast<std::int64_t>(days));
  if (!statement) return fail(statement);
  auto changed = statement->run();
  if (!changed) return fail(changed);
  if (*changed == 0) return fail(AppError::profile_not_found(id_text));
  return {};
}

Status delete_profile_and_token(AppState& state, const Uuid& id) {
  // The job holds its own shared pointers and a copy of the id, so it doesn't depend on references
  // to state or id.
  return on_blocking_pool(
      [db = state.db, secrets = state.secrets, id] { return delete_profile_task(db, secrets, id); });
}

Result<std::optional<std::string>> read_stored_token(AppState& state, const Uuid& id) {
  // The key must be the same id text that store_token and both deletions use, or the token would
  // not be found.
  return on_blocking_pool([secrets = state.secrets, key = id.text()] { return secrets->get(key); });
}

Status store_token(AppState& state, const Uuid& id, const std::string& token) {
  // The token is copied into the job, which therefore needs nothing from the caller's string.
  return on_blocking_pool([secrets = state.secrets, key = id.text(), token] { return secrets->set(key, token); });
}

Status delete_stored_token(AppState& state, const Uuid& id) {
  // Removes the token only; the profile's row stays, unlike in delete_profile_and_token.
  return on_blocking_pool([secrets = state.secrets, key = id.text()] { return secrets->remove(key); });
}

}  // namespace tarvane
