/*
 * Carries out the start-up steps: logging, the choice of data directory, then the database and the
 * shared state. setup_app takes the directory as a parameter, so it does not depend on the
 * environment that resolve_data_dir reads. Each step that can fail returns its error at once, and
 * the state is built only after the database is open, migrated and cleared of stale runs.
 */
#include "lib.hpp"

#include <cstdlib>
#include <system_error>

#include "bulk/audit.hpp"
#include "core/logging.hpp"
#include "db/database.hpp"
#include "product.hpp"
#include "secrets/keyring_secret_store.hpp"

namespace tarvane {
namespace {

constexpr std::string_view target = log::app_target;

}  // namespace

void install_logging() {
  log::install(log::Filter::from_environment(), log::colours_from_environment());
  log::info(target, std::string("Tarvane Admin v") + std::string(product::version()) + " indul");
}

Result<std::filesystem::path> resolve_data_dir() {
  std::filesystem::path base;
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask: with the value data, the choice
  // falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    return fail(ErrorCode::dataDirUnavailable, "neither XDG_DATA_HOME nor HOME is set");
  }
  return base / product::identifier;
}

Result<std::shared_ptr<AppState>> setup_app(const std::filesystem::path& data_dir) {
  std::error_code error;
  std::filesystem::create_directories(data_dir, error);
  if (error) return fail(ErrorCode::dataDirUnavailable, error.message());
  // A path that exists but is no directory ends in the same error code as one that cannot be
  // created.
  if (!std::filesystem::is_directory(data_dir)) {
    return fail(ErrorCode::dataDirUnavailable, std::make_error_code(std::errc::not_a_directory).message());
  }

  const std::filesystem::path database_path = data_dir / database_file_name;
  auto connection = db::open_database(database_path);
  if (!connection) return fail(connection);
  log::info(target, "adatbázis megnyitva", {{"path", database_path.string()}});

  // This must come before the connection moves into the shared state, so that nobody using the
  // state meets a run left open by an earlier process.
  auto stale = bulk::mark_stale_runs_interrupted(*connection);
  if (!stale) return fail(stale);
  if (*stale != 0)
    log::info(target, "megszakadt bulk-futások interrupted-re zárva", {{"stale", std::to_string(*stale)}});

  auto state = std::make_shared<AppState>();
  state->secrets = std::make_shared<KeyringSecretStore>();
  state->db = std::make_shared<DatabaseLock>(std::move(*connection));
  state->session = std::make_shared<SessionSlot<ActiveSession>>();
  state->nas = std::make_shared<SessionSlot<NasSession>>();
  state->bulk_lock = std::make_shared<BulkRunGuard>();
  return state;
}

}  // namespace tarvane
