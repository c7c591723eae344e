#pragma once
// Checks of the account identities an administrator types. They run before
// the session is looked up, so a malformed value fails even offline.

#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane {

// The trimmed text when it has a non-empty part before its first "@" and a
// non-empty part after it without another "@"; else `invalidEmail`.
Result<std::string> validate_email(std::string_view text);

// A group owner ("<id>@seafile_group") as it stands once trimmed, or else a
// valid email as validate_email gives it.
Result<std::string> validate_owner(std::string_view text);

// An identifier or search text trimmed; blank is `emptyUsername`.
Result<std::string> require_identifier(std::string_view text);

// An identifier argument trimmed as require_identifier does and then tried
// in the server path it will travel in (`path_of(id)`, a Result), so one
// the path refuses fails before any connection is asked for.
template <class PathOf>
Result<std::string> path_identifier(std::string_view text, PathOf path_of) {
  auto id = require_identifier(text);
  if (!id) return fail(id);
  if (auto path = path_of(*id); !path) return fail(path);
  return id;
}

}  // namespace tarvane
