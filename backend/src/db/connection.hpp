#pragma once
// Owner of the program's one SQLite connection, and the statements and
// transactions made on it. Every SQLite failure becomes `databaseError` with
// SQLite's own message as detail (a unique breach reads "UNIQUE constraint
// failed: ..."); the extended result code of the last failure stays readable
// on the connection for callers that must tell failures apart.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app_error.hpp"

// SQLite's own handle types; only db/*.cpp see <sqlite3.h>.
struct sqlite3;
struct sqlite3_stmt;

namespace tarvane::db {

struct SqliteCloser {
  void operator()(sqlite3* handle) const;
};

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};

class Statement;
class Transaction;

class Connection {
 public:
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  sqlite3* handle() const { return handle_.get(); }

  // Runs one statement without parameters and gives the number of rows changed.
  Result<std::uint64_t> execute(std::string_view sql);
  // Runs a text of several statements, none of which returns rows that matter.
  Status execute_batch(std::string_view sql);
  // One statement, ready for its numbered parameters (?1, ?2, ...).
  Result<Statement> prepare(std::string_view sql);
  // "BEGIN DEFERRED"; the transaction rolls back unless committed.
  Result<Transaction> begin();

  std::int64_t last_insert_rowid() const;
  // The extended result code of the most recent failure (SQLITE_CONSTRAINT_UNIQUE, ...).
  int last_extended_code() const;
  bool in_transaction() const;

  // `databaseError` with the connection's current error message.
  AppError failure() const;

 private:
  std::unique_ptr<sqlite3, SqliteCloser> handle_;
};

class Statement {
 public:
  Statement(Connection& connection, sqlite3_stmt* statement) : connection_(&connection), statement_(statement) {}

  // Parameters are numbered from 1, as in the SQL text.
  Status bind(int index, std::int64_t value);
  Status bind(int index, std::string_view text);
  Status bind(int index, std::nullopt_t);
  Status bind(int index, const std::optional<std::string>& text);
  Status bind(int index, std::optional<std::int64_t> value);

  // Advances to the next row: true when there is one, false when done.
  Result<bool> step();
  // Steps to the end and gives the number of rows changed.
  Result<std::uint64_t> run();

  // The number of columns of the statement's rows.
  int column_count() const;

  // Readers of the current row's columns, numbered from 0. A value of another
  // storage class than asked for fails instead of being converted, so a
  // hand-damaged row is reported rather than misread.
  Result<std::int64_t> integer(int column) const;
  Result<std::string> text(int column) const;
  Result<std::optional<std::int64_t>> optional_integer(int column) const;
  Result<std::optional<std::string>> optional_text(int column) const;

  sqlite3_stmt* handle() const { return statement_.get(); }

 private:
  Status check_bind(int code) const;
  AppError wrong_type(int column) const;

  Connection* connection_;
  std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement_;
};

// Every row of a statement, each read by `read(statement) -> Result<T>`.
template <class T, class Reader>
Result<std::vector<T>> collect_rows(Statement& statement, Reader read) {
  std::vector<T> rows;
  while (true) {
    auto more = statement.step();
    if (!more) return fail(more);
    if (!*more) return rows;
    auto row = read(statement);
    if (!row) return fail(row);
    rows.push_back(std::move(*row));
  }
}

// The first row of a statement, or none when it gives no rows.
template <class T, class Reader>
Result<std::optional<T>> first_row(Statement& statement, Reader read) {
  auto more = statement.step();
  if (!more) return fail(more);
  if (!*more) return std::optional<T>();
  auto row = read(statement);
  if (!row) return fail(row);
  return std::optional<T>(std::move(*row));
}

class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(&connection) {}
  Transaction(Transaction&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Status commit();

 private:
  Connection* connection_;
};

}  // namespace tarvane::db
