#include "commands/nas_settings.hpp"

#include <fmt/format.h>

#include "core/input_record.hpp"
#include "core/task_runtime.hpp"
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

Result<RawRow> read_raw_row(const db::Statement& row) {
  RawRow raw;
  std::string* texts[] = {&raw.tailscale_host, &raw.username, &raw.remote_path, &raw.created_at, &raw.updated_at};
  const int text_columns[] = {0, 2, 3, 6, 7};
  for (int i = 0; i < 5; ++i) {
    auto text = row.text(text_columns[i]);
    if (!text) return fail(text);
    *texts[i] = std::move(*text);
  }
  std::int64_t* integers[] = {&raw.port, &raw.enabled, &raw.show_root_label};
  const int integer_columns[] = {1, 4, 5};
  for (int i = 0; i < 3; ++i) {
    auto integer = row.integer(integer_columns[i]);
    if (!integer) return fail(integer);
    *integers[i] = *integer;
  }
  return raw;
}

Result<NasConnectionRow> parse_row(RawRow raw) {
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

Result<NasConnectionRow> stored_row(db::Connection& connection) {
  auto row = load_nas_connection_row(connection);
  if (!row) return fail(row);
  if (!*row) return fail(ErrorCode::nasNotConfigured);
  return std::move(**row);
}

Json nas_connection_dto(const NasConnectionRow& row) {
  return Json{{"tailscaleHost", row.tailscale_host}, {"port", row.port},       {"username", row.username},
              {"remotePath", row.remote_path},       {"enabled", row.enabled}, {"showRootLabel", row.show_root_label}};
}

struct StatusRow {
  NasConnectionRow row;
  bool has_password = false;
};

// Blocking: the row under the lock, then (released) whether a password is stored.
Result<std::optional<StatusRow>> read_nas_status_row(DatabaseLock& db, SecretStore& secrets) {
  auto row = read_nas_connection_row(db);
  if (!row) return fail(row);
  if (!*row) return std::optional<StatusRow>();
  auto password = secrets.get(nas_connection_id);
  if (!password) return fail(password);
  return std::optional<StatusRow>(StatusRow{std::move(**row), password->has_value()});
}

}  // namespace

std::expected<NasConnectionInputDto, std::string> NasConnectionInputDto::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct NasConnectionInputDto");
  auto host = record::required_text(value, "tailscaleHost");
  if (!host) return std::unexpected(host.error());
  const Json* port = record::field(value, "port");
  if (port == nullptr) return std::unexpected("missing field `port`");
  auto port_number = record::unsigned_number(*port);
  if (!port_number) return std::unexpected(port_number.error());
  if (*port_number > 65535) {
    return std::unexpected(fmt::format("invalid value: integer `{}`, expected u16", *port_number));
  }
  auto username = record::required_text(value, "username");
  if (!username) return std::unexpected(username.error());
  auto remote_path = record::required_text(value, "remotePath");
  if (!remote_path) return std::unexpected(remote_path.error());
  auto show_root_label = record::optional_boolean(value, "showRootLabel");
  if (!show_root_label) return std::unexpected(show_root_label.error());
  return NasConnectionInputDto{.tailscale_host = std::move(*host),
                               .port = static_cast<std::uint16_t>(*port_number),
                               .username = std::move(*username),
                               .remote_path = std::move(*remote_path),
                               .show_root_label = show_root_label->value_or(false)};
}

Result<std::optional<NasConnectionRow>> load_nas_connection_row(db::Connection& connection) {
  auto statement = db::prepare_bound(connection,
                                     "SELECT tailscale_host, port, username, remote_path, enabled, show_root_label, "
                                     "created_at, updated_at FROM nas_connection WHERE id = ?1",
                                     nas_connection_id);
  if (!statement) return fail(statement);
  auto raw = db::first_row<RawRow>(*statement, read_raw_row);
  if (!raw) return fail(raw);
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
  Result<NasConnectionRow> stored = [&]() -> Result<NasConnectionRow> {
    auto connection = db.lock();
    if (!connection) return fail(connection);
    const std::string now = format_rfc3339(now_utc());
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
  if (*changed == 0) return fail(ErrorCode::nasNotConfigured);
  return stored_row(**connection);
}

Status delete_nas_connection_row(DatabaseLock& db, SecretStore& secrets) {
  if (auto removed = secrets.remove(nas_connection_id); !removed) return removed;
  auto connection = db.lock();
  if (!connection) return fail(connection);
  auto statement = db::prepare_bound(**connection, "DELETE FROM nas_connection WHERE id = ?1", nas_connection_id);
  if (!statement) return fail(statement);
  if (auto deleted = statement->run(); !deleted) return fail(deleted);
  return {};
}

Result<Json> load_nas_status(AppState& state) {
  auto status = run_blocking([db = state.db, secrets = state.secrets] { return read_nas_status_row(*db, *secrets); });
  if (!status) return fail(status);
  if (!*status) return fail(*status);
  if (!**status) return Json{{"connection", nullptr}, {"hasPassword", false}, {"connected", false}};
  bool connected = false;
  {
    std::lock_guard lock(state.nas->mutex);
    connected = state.nas->value.has_value();
  }
  return Json{{"connection", nas_connection_dto((**status)->row)},
              {"hasPassword", (**status)->has_password},
              {"connected", connected}};
}

}  // namespace tarvane
