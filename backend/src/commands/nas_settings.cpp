/*
 * Parses the connection settings sent by the interface and reports the stored state. Parsing
 * checks presence, type and range only, not whether the host or root path is acceptable. The
 * status joins three sources: the database row, the secret store and the live slot. It sends no
 * request, so "connected" means that a session is held, not that the NAS answers.
 */
#include "commands/nas_settings.hpp"

#include <fmt/format.h>

#include "core/input_record.hpp"
#include "core/task_runtime.hpp"

namespace tarvane {
namespace {

Json nas_connection_dto(const NasConnectionRow& row) {
  return Json{{"tailscaleHost", row.tailscale_host}, {"port", row.port},       {"username", row.username},
              {"remotePath", row.remote_path},       {"enabled", row.enabled}, {"showRootLabel", row.show_root_label}};
}

// Carries only whether a password exists, so its text goes no further than the function that reads
// it.
struct StatusRow {
  NasConnectionRow row;
  bool has_password = false;
};

// Blocking: the row under the lock, then (released) whether a password is stored.
Result<std::optional<StatusRow>> read_nas_status_row(DatabaseLock& db, SecretStore& secrets) {
  auto row = read_nas_connection_row(db);
  if (!row) return fail(row);
  // An empty optional is a success meaning "not configured"; the secret store is not asked in that
  // case.
  if (!*row) return std::optional<StatusRow>();
  auto password = secrets.get(nas_connection_id);
  if (!password) return fail(password);
  // The arrow reaches the optional inside the result. Asking the result itself would be true even
  // with no password stored.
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
  // Must come before the cast to 16 bits, which would turn 65536 into 0.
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

Result<Json> load_nas_status(AppState& state) {
  auto status = run_blocking([db = state.db, secrets = state.secrets] { return read_nas_status_row(*db, *secrets); });
  if (!status) return fail(status);
  // The first check covers the blocking call and this one the reads inside it; the next handles a
  // missing row.
  if (!*status) return fail(*status);
  // With no row the slot is not looked at: the answer is "not connected" whatever it holds.
  if (!**status) return Json{{"connection", nullptr}, {"hasPassword", false}, {"connected", false}};
  bool connected = false;
  {
    // Taken only after the blocking reads are done, so a slow store does not hold up users of the
    // session. The flag is a snapshot and may be outdated when the answer arrives.
    std::lock_guard lock(state.nas->mutex);
    connected = state.nas->value.has_value();
  }
  return Json{{"connection", nas_connection_dto((**status)->row)},
              {"hasPassword", (**status)->has_password},
              {"connected", connected}};
}

}  // namespace tarvane
