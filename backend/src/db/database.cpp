#include "db/database.hpp"

#include <sqlite3.h>

#include "db/embedded_migrations.hpp"
#include "db/migrations.hpp"

namespace tarvane::db {
namespace {

// Read-write, created when missing, URI names, and no per-connection mutex:
// the one connection is only ever used under the shared state's lock.
constexpr int open_flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
static_assert(open_flags == 0x8046);
constexpr int busy_timeout_ms = 5000;

}  // namespace

Result<Connection> open_database(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, open_flags, nullptr);
  // The connection owns whatever handle SQLite gave, failed or not.
  Connection connection(raw);
  if (opened != SQLITE_OK) {
    std::string text = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
    if ((opened & 0xff) == SQLITE_CANTOPEN) text += ": " + path.string();
    return fail(AppError::database(std::move(text)));
  }
  // Only sharper error codes are at stake, so a failure here changes nothing.
  sqlite3_extended_result_codes(raw, 1);
  if (sqlite3_busy_timeout(raw, busy_timeout_ms) != SQLITE_OK) return fail(connection.failure());
  // Nothing else is set: the journal stays SQLite's own, which syncs every
  // commit to the disk, so an audit step once recorded survives a power cut.
  if (auto pragma = connection.execute_batch("PRAGMA foreign_keys='ON'"); !pragma) return fail(pragma);
  if (auto migrated = run_migrations(connection, embedded_migrations()); !migrated) return fail(migrated);
  return connection;
}

std::filesystem::path database_file(const Connection& connection) {
  const char* name = sqlite3_db_filename(connection.handle(), "main");
  return name == nullptr ? std::filesystem::path() : std::filesystem::path(name);
}

}  // namespace tarvane::db
