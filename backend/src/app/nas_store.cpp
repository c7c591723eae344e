/*
 * Stores the single NAS connection in two places: its settings as one database row, its password
 * in the secret store under the same id. Reads go through a raw row that is checked before it
 * becomes a NasConnectionRow. The writers return the row as read back from the table, not as it
 * was passed in. Calls to the secret store are made while the database lock is not held, which
 * fixes the order of steps in each writer.
 */
#include "app/nas_store.hpp"

#include <fmt/format.h>

#include "db/row_reader.hpp"
#include "db/statements.hpp"

namespace tarvane {
namespace {

struct RawRow {
  std::string tailscale_host;
  std::int64_t port = 0;
  std::string username;
  std::string remote_path;
  std::int64_t enabled = 0;
  std::int64_t show_root_label = 0;
  std::string created_at;
  std::string updated_at;
};

// The members stand in the order of the SELECT's columns in load_nas_connection_row; change both
// lists together.
Result<RawRow> read_raw_row(const db::Statement& row) {
  return db::read_row(row, &RawRow::tailscale_host, &RawRow::port, &RawRow::username, &RawRow::remote_path,
                      &RawRow::enabled, &RawRow::show_root_label, &RawRow::created_at, &RawRow::updated_at);
}

Result<NasConnectionRow> parse_row(RawRow raw) {
  // Checked before the cast to 16 bits, which would otherwise wrap: a stored 65536 would become
  // port 0.
  if (raw.port < 0 || raw.port > 65535) {
    return fail(AppError::internal(fmt::format("nas_connection.port out of range: {}", raw.port)));
  }
  auto created_at = parse_stored_datetime(raw.created_at);
  if (!created_at) return fail(created_at);
  auto updated_at = parse_stored_datetime(raw.updated_at);
  if (!updated_at) return fail(updated_at);
  return NasConnectionRow{.tailscale_host = std::move(raw.tailscale_host),
                          .port = static_cast<std::uint16_t>(raw.port),
                          .username = std::move(raw.username),
                          .remote_path = std::move(raw.remote_path),
                          .enabled = raw.enabled != 0,
                          .show_root_label = raw.show_root_label != 0,
                          .created_at = *created_at,
                          .updated_at = *updated_at};
}

// Turns a missing row into nasNotConfigured for callers that need one. It takes no lock, so it can
// run under the one its caller holds.
Result<NasConnectionRow> stored_row(db::Connection& connection) {
  auto row = load_nas_connection_row(connection);
  if (!row) return fail(row);
  if (!*row) return fail(ErrorCode::nasNotConfigured);
  return std::move(**row);
}

}  // namespace

Result<std::optional<NasConnectionRow>> load_nas_connection_row(db::Connection& connection) {
  auto statement = db::prepare_bound(connection,
                                     "SELECT tailscale_host, port, username, remote_path, enabled, show_root_label, "
                                     "created_at, updated_at FROM nas_connection WHERE id = ?1",
                                     nas_connection_id);
  if (!statement) return fail(statement);
  auto raw = db::first_row<RawRow>(*statement, read_raw_row);
  if (!raw) return fail(raw);
  // No row is a success holding nothing; a row that can't be parsed is a failure.
  if (!*raw) return std::optional<NasConnectionRow>();
  auto row = parse_row(std::move(**raw));
  if (!row) return fail(row);
  return std::optional<NasConnectionRow>(std::move(*row));
}

Result<std::optional<NasConnectionRow>> read_nas_connection_row(DatabaseLock& db) {
  auto connection = db.lock();
  if (!connection) return fail(connection);
  return load_nas_connection_row(**connection);
}

Result<NasConnectionRow> upsert_nas_connection(DatabaseLock& db, SecretStore& secrets, const NasSettings& settings,
                                               const std::optional<std::string>& password) {
  // The lock guard lives inside this lambda, so the database is released at its end, before the
  // password is stored below.
  Result<NasConnectionRow> stored = [&]() -> Result<NasConnectionRow> {
    auto connection = db.lock();
    if (!connection) return fail(connection);
    const std::string now = format_rfc3339(now_utc());
    // The enabled column is left out of both halves: an existing row keeps its flag and a new one
    // takes the column's default. ?7 fills both times on insert, while the update changes only
    // updated_at, so created_at keeps the time of the first save.
    auto statement = db::prepare_bound(
        **connection,
        "INSERT INTO nas_connection (id, tailscale_host, port, username, remote_path, show_root_label, created_at, "
        "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7) ON CONFLICT(id) DO UPDATE SET "
        "tailscale_host = excluded.tailscale_host, port = excluded.port, username = excluded.username, "
        "remote_path = excluded.remote_path, show_root_label = excluded.show_root_label, "
        "updated_at = excluded.updated_at",
        nas_connection_id, std::string_view(settings.tailscale_host), std::int64_t{settings.port},
        std::string_view(settings.username), std::string_view(settings.remote_path),
        std::int64_t{settings.show_root_label ? 1 : 0}, std::string_view(now));
    if (!statement) return fail(statement);
    if (auto written = statement->run(); !written) return fail(written);
    // Read back under the same lock, as the enabled flag and created_at are known only to the
    // table.
    return stored_row(**connection);
  }();
  if (!stored) return stored;
  // The credential store is never asked while the database is locked.
  if (password) {
    if (auto kept = secrets.set(nas_connection_id, *password); !kept) return fail(kept);
  }
  return stored;
}

Result<NasConnectionRow> update_nas_enabled(DatabaseLock& db, SecretStore& secrets, bool enabled) {
  // Only switching on looks for a password, and it does so before the lock is taken; switching off
  // works without one.
  if (enabled) {
    auto password = secrets.get(nas_connection_id);
    if (!password) return fail(password);
    if (!*password) return fail(ErrorCode::nasPasswordMissing);
  }
  auto connection = db.lock();
  if (!connection) return fail(connection);
  const std::string now = format_rfc3339(now_utc());
  auto statement =
      db::prepare_bound(**connection, "UPDATE nas_connection SET enabled = ?2, updated_at = ?3 WHERE id = ?1",
                        nas_connection_id, std::int64_t{enabled ? 1 : 0}, std::string_view(now));
  if (!statement) return fail(statement);
  auto changed = statement->run();
  if (!changed) return fail(changed);
  // No changed row means that there is no connection to switch.
  if (*changed == 0) return fail(ErrorCode::nasNotConfigured);
  return stored_row(**connection);
}

Status delete_nas_connection_row(DatabaseLock& db, SecretStore& secrets) {
  // If the password can't be removed, the row is left untouched and the same call can be repeated.
  if (auto removed = secrets.remove(nas_connection_id); !removed) return removed;
  auto connection = db.lock();
  if (!connection) return fail(connection);
  auto statement = db::prepare_bound(**connection, "DELETE FROM nas_connection WHERE id = ?1", nas_connection_id);
  if (!statement) return fail(statement);
  // The count of deleted rows is not looked at, so deleting a missing row succeeds.
  if (auto deleted = statement->run(); !deleted) return fail(deleted);
  return {};
}

}  // namespace tarvane
