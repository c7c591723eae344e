/*
 * Turns permission text into a kind and gives the three known kinds a rank from 0 to 2. Matching
 * is exact, so "RW" becomes a custom permission without a rank. The strict reader refuses values
 * that are not strings, but no string for its content.
 */
#include "core/share_permission.hpp"

namespace tarvane {

SharePermission SharePermission::from_text(std::string_view text) {
  if (text == "r") return SharePermission(Kind::read, "r");
  if (text == "rw") return SharePermission(Kind::read_write, "rw");
  if (text == "admin") return SharePermission(Kind::admin, "admin");
  return SharePermission(Kind::custom, std::string(text));
}

std::optional<int> SharePermission::rank() const {
  switch (kind_) {
    case Kind::read: return 0;
    case Kind::read_write: return 1;
    case Kind::admin: return 2;
    case Kind::custom: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tarvane

namespace tarvane::strict {

Outcome<SharePermission> ValueReader<SharePermission>::read(const Value& value, const Document& doc) {
  auto text = ValueReader<std::string>::read(value, doc);
  if (!text) return std::unexpected(std::move(text.error()));
  return SharePermission::from_text(*text);
}

}  // namespace tarvane::strict
