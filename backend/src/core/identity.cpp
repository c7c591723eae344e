/*
 * Trims the typed text first and judges only what remains, returning an owned copy because the
 * trimmed view still points into the caller's text.
 */
#include "core/identity.hpp"

#include "core/encoding.hpp"

namespace tarvane {

Result<std::string> validate_email(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  const std::size_t at = trimmed.find('@');
  // `at` is the first "@", so "a@b@c" leaves the domain "b@c", which the next check refuses.
  if (at == std::string_view::npos || at == 0) return fail(ErrorCode::invalidEmail);
  const std::string_view domain = trimmed.substr(at + 1);
  if (domain.empty() || domain.find('@') != std::string_view::npos) return fail(ErrorCode::invalidEmail);
  return std::string(trimmed);
}

Result<std::string> validate_owner(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  // Tested before the email rule, so a group owner skips validate_email.
  if (trimmed.ends_with("@seafile_group")) return std::string(trimmed);
  return validate_email(trimmed);
}

Result<std::string> require_identifier(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return fail(ErrorCode::emptyUsername);
  return std::string(trimmed);
}

}  // namespace tarvane
