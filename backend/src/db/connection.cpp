/*
 * Wraps SQLite's C calls so that handles are released by destructors and failures come back as
 * values. A Connection prepares Statements, which are bound, then stepped, then read column by
 * column; begin hands out a Transaction that rolls back on destruction unless committed. Statement
 * and Transaction keep plain pointers to their Connection, so it must outlive their use and stay
 * at the same address.
 */
#include "db/connection.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>

namespace tarvane::db {
namespace {

std::string_view storage_class_name(int type) {
  switch (type) {
    case SQLITE_NULL: return "Null";
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    default: return "Blob";
  }
}

bool only_space(std::string_view text) {
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace

// sqlite3_close_v2 puts off the real close until remaining statements are finalized, so a
// Statement destroyed later can still finalize its handle.
void SqliteCloser::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }

void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

int Statement::column_count() const { return sqlite3_column_count(handle()); }

// Call this straight after the failing call, because the next SQLite call on the connection may
// replace the message.
AppError Connection::failure() const { return AppError::database(sqlite3_errmsg(handle())); }

int Connection::last_extended_code() const { return sqlite3_extended_errcode(handle()); }

// SQLite turns autocommit off from BEGIN until COMMIT or ROLLBACK, including a rollback it
// performs itself after some errors.
bool Connection::in_transaction() const { return sqlite3_get_autocommit(handle()) == 0; }

std::int64_t Connection::last_insert_rowid() const { return sqlite3_last_insert_rowid(handle()); }

Result<Statement> Connection::prepare(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(handle(), sql.data(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return fail(failure());
  }
  // Ownership passes to the Statement before the checks below, so their early returns still
  // finalize it.
  Statement statement(*this, raw);
  // SQLite reports success with a null statement when the text is empty or only a comment.
  if (raw == nullptr) return fail(AppError::database("no statement in the SQL text"));
  // tail points just past the first statement. "SELECT 1; " passes, but anything other than
  // whitespace there is refused, even a comment.
  if (!only_space(sql.substr(static_cast<std::size_t>(tail - sql.data())))) {
    return fail(AppError::database("Multiple statements provided"));
  }
  return statement;
}

Result<std::uint64_t> Connection::execute(std::string_view sql) {
  auto statement = prepare(sql);
  if (!statement) return fail(statement);
  return statement->run();
}

// Execution stops at the first failing statement; outside a transaction, the statements before it
// stay applied.
Status Connection::execute_batch(std::string_view sql) {
  // sqlite3_exec needs a terminated text; the copy also keeps views valid.
  const std::string text(sql);
  if (sqlite3_exec(handle(), text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail(failure());
  return {};
}

// SQLite does not nest BEGIN, so this fails while a transaction is open. Moving the Transaction
// into the result empties the temporary, whose destructor then does not roll back.
Result<Transaction> Connection::begin() {
  if (auto begun = execute_batch("BEGIN DEFERRED"); !begun) return fail(begun);
  return Transaction(*this);
}

Transaction::~Transaction() {
  // ROLLBACK only while a transaction is open: a failed COMMIT may already
  // have ended it, and a stray ROLLBACK would report an error of its own.
  if (connection_ != nullptr && connection_->in_transaction()) {
    sqlite3_exec(connection_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

// On failure connection_ is kept, so the destructor can still roll back. On success it is cleared,
// which keeps this object from rolling back a later transaction on the same connection; commit
// must not be called again after that.
Status Transaction::commit() {
  if (auto committed = connection_->execute_batch("COMMIT"); !committed) return committed;
  connection_ = nullptr;
  return {};
}

// SQLite refuses a bind once a statement has been stepped without a reset, and this class offers
// none, so bind everything before the first step.
Status Statement::check_bind(int code) const {
  if (code != SQLITE_OK) return fail(connection_->failure());
  return {};
}

Status Statement::bind(int index, std::int64_t value) { return check_bind(sqlite3_bind_int64(handle(), index, value)); }

Status Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
  // away before step.
  return check_bind(sqlite3_bind_text64(handle(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Status Statement::bind(int index, std::nullopt_t) { return check_bind(sqlite3_bind_null(handle(), index)); }

Status Statement::bind(int index, const std::optional<std::string>& text) {
  if (!text) return bind(index, std::nullopt);
  // The explicit view selects the string_view overload; a plain std::string would match this
  // optional overload as well.
  return bind(index, std::string_view(*text));
}

Status Statement::bind(int index, std::optional<std::int64_t> value) {
  if (!value) return bind(index, std::nullopt);
  return bind(index, *value);
}

Result<bool> Statement::step() {
  switch (sqlite3_step(handle())) {
    case SQLITE_ROW: return true;
    case SQLITE_DONE: return false;
    // A busy or locked database also ends here, as an error without a retry.
    default: return fail(connection_->failure());
  }
}

Result<std::uint64_t> Statement::run() {
  while (true) {
    auto more = step();
    if (!more) return fail(more);
    if (!*more) break;
  }
  // The count belongs to the connection's latest INSERT, UPDATE or DELETE; other kinds of
  // statement leave it as it was.
  return static_cast<std::uint64_t>(sqlite3_changes64(connection_->handle()));
}

AppError Statement::wrong_type(int column) const {
  const char* name = sqlite3_column_name(handle(), column);
  // The index in the message counts from 0, like the readers' argument.
  return AppError::database(fmt::format("Invalid column type {} at index: {}, name: {}",
                                        storage_class_name(sqlite3_column_type(handle(), column)), column,
                                        name == nullptr ? "" : name));
}

Result<std::int64_t> Statement::integer(int column) const {
  if (sqlite3_column_type(handle(), column) != SQLITE_INTEGER) return fail(wrong_type(column));
  return sqlite3_column_int64(handle(), column);
}

Result<std::string> Statement::text(int column) const {
  // The type is checked before the value is fetched, because sqlite3_column_text would convert a
  // number to text.
  if (sqlite3_column_type(handle(), column) != SQLITE_TEXT) return fail(wrong_type(column));
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle(), column));
  // Taking the length from sqlite3_column_bytes keeps text with embedded zero bytes whole.
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(handle(), column)));
}

Result<std::optional<std::int64_t>> Statement::optional_integer(int column) const {
  // Only NULL becomes an empty optional; a Real or Text value still fails in integer().
  if (sqlite3_column_type(handle(), column) == SQLITE_NULL) return std::optional<std::int64_t>();
  return integer(column);
}

Result<std::optional<std::string>> Statement::optional_text(int column) const {
  if (sqlite3_column_type(handle(), column) == SQLITE_NULL) return std::optional<std::string>();
  return text(column);
}

}  // namespace tarvane::db
