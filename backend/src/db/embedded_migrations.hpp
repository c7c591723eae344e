#pragma once
// The schema migrations compiled into the program, exactly as their files hold
// them (CRLF line ends included), sorted by file name.

#include <span>
#include <string_view>

namespace tarvane::db {

struct EmbeddedMigration {
  int version;            // the integer value of the file's digits
  std::string_view name;  // the part after "V<digits>__"
  std::string_view sql;
};

std::span<const EmbeddedMigration> embedded_migrations();

}  // namespace tarvane::db
