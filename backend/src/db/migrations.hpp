#pragma once
// The schema migration runner. Migrations are recorded in the history table
// `refinery_schema_history` with a SipHash-1-3 checksum of their exact bytes;
// a recorded migration that changed or is missing from the given set stops the
// run with `migrationError`, and every pending one is applied in number order.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/app_error.hpp"
#include "db/connection.hpp"
#include "db/embedded_migrations.hpp"

namespace tarvane::db {

// The name, one 0xFF byte, the version as a 32-bit little-endian integer, the
// SQL text and one 0xFF byte, hashed.
std::uint64_t migration_checksum(std::string_view name, std::int32_t version, std::string_view sql);

// Brings the connection's schema up to date with `migrations`.
Status run_migrations(Connection& connection, std::span<const EmbeddedMigration> migrations);

}  // namespace tarvane::db
