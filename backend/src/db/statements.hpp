#pragma once
// A statement prepared with its values bound to ?1, ?2, ... in order.
//
//   auto statement = db::prepare_bound(connection, "DELETE FROM t WHERE id = ?1", std::string_view(id));

#include <string_view>

#include "core/app_error.hpp"
#include "db/connection.hpp"

namespace tarvane::db {

template <class... Values>
Result<Statement> prepare_bound(Connection& connection, std::string_view sql, const Values&... values) {
  auto statement = connection.prepare(sql);
  if (!statement) return fail(statement);
  Status bound;
  int index = 0;
  ((bound = bound ? statement->bind(++index, values) : bound), ...);
  if (!bound) return fail(bound.error());
  return std::move(*statement);
}

}  // namespace tarvane::db
