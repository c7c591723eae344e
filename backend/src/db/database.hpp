#pragma once
// Opening the program's database file: created when missing, foreign keys on,
// pending migrations applied.

#include <filesystem>

#include "core/app_error.hpp"
#include "db/connection.hpp"

namespace tarvane::db {

Result<Connection> open_database(const std::filesystem::path& path);

// The file `connection` is open on; empty for a database in memory.
std::filesystem::path database_file(const Connection& connection);

}  // namespace tarvane::db
