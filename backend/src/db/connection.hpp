#pragma once
// Owner of the program's one SQLite connection.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane::db {

struct SqliteCloser {
  void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};

class Connection {
 public:
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  sqlite3* handle() const { return handle_.get(); }

  // Runs one statement without parameters and gives the number of rows changed.
  Result<std::uint64_t> execute(std::string_view sql);

 private:
  std::unique_ptr<sqlite3, SqliteCloser> handle_;
};

}  // namespace tarvane::db
