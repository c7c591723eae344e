#pragma once
// One result row read into a record: column 0 into the first member named,
// column 1 into the second, and so on, each by the member's own type. A
// stored value of another storage class fails as the statement's readers
// fail, so a hand-damaged row is reported rather than misread.
//
//   return db::read_row(row, &RawRun::id, &RawRun::kind, &RawRun::finished_at);

#include <cstdint>
#include <optional>
#include <string>

#include "core/app_error.hpp"
#include "db/connection.hpp"

namespace tarvane::db {
namespace detail {

inline Status read_column(const Statement& row, int column, std::int64_t& out) {
  auto value = row.integer(column);
  if (!value) return fail(value);
  out = *value;
  return {};
}

inline Status read_column(const Statement& row, int column, std::string& out) {
  auto value = row.text(column);
  if (!value) return fail(value);
  out = std::move(*value);
  return {};
}

inline Status read_column(const Statement& row, int column, std::optional<std::int64_t>& out) {
  auto value = row.optional_integer(column);
  if (!value) return fail(value);
  out = *value;
  return {};
}

inline Status read_column(const Statement& row, int column, std::optional<std::string>& out) {
  auto value = row.optional_text(column);
  if (!value) return fail(value);
  out = std::move(*value);
  return {};
}

}  // namespace detail

template <class Row, class... Types>
Result<Row> read_row(const Statement& statement, Types Row::*... members) {
  Row row{};
  Status read;
  int column = 0;
  ((read = read ? detail::read_column(statement, column++, row.*members) : read), ...);
  if (!read) return fail(read.error());
  return row;
}

}  // namespace tarvane::db
