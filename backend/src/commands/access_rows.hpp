#pragma once
// Every path by which one account reaches libraries, merged into one row per
// library. The merge is pure: the sources come read, in the order the
// access command read them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/admin_groups.hpp"
#include "api/admin_libraries.hpp"
#include "api/admin_shares.hpp"
#include "api/admin_users.hpp"
#include "core/app_error.hpp"
#include "core/json.hpp"
#include "core/share_permission.hpp"

namespace tarvane {

// What the access command read, each source as it came or as its failure.
struct AccessSources {
  struct Lookup {
    api::RawBeSharedRepo repo;
    Result<std::vector<api::Share>> shares;
  };
  struct GroupLibraries {
    api::UserGroup group;
    Result<std::vector<api::GroupLibrary>> libraries;
  };
  Result<std::vector<api::Library>> owned;
  Result<std::vector<api::RawBeSharedRepo>> beshared;
  // One per shared-to-user library, in that list's order.
  std::vector<Lookup> lookups;
  Result<std::vector<api::UserGroup>> groups;
  // One per group, in the group list's order.
  std::vector<GroupLibraries> group_libraries;
};

struct AccessPath {
  enum class Kind { owned, direct_share, via_group };
  Kind kind = Kind::owned;
  // A direct share's permission (none: not found, or the lookup failed), or
  // the library's permission in the group.
  std::optional<SharePermission> permission;
  std::int64_t group_id = 0;
  std::string group_name;
  bool is_group_owner = false;
};

struct StrongestPermission {
  enum class Kind { owner, exactly, at_least, unknown };
  Kind kind = Kind::unknown;
  // "r", "rw" or "admin" for exactly and at_least.
  std::string permission;
  friend bool operator==(const StrongestPermission&, const StrongestPermission&) = default;
};

struct AccessLibrary {
  std::string repo_id;
  std::string name;
  std::string owner_name;
  std::vector<AccessPath> paths;
  StrongestPermission strongest;
};

struct GroupAccessError {
  std::int64_t group_id = 0;
  std::string group_name;
  CommandError error;
};

struct UserAccess {
  std::vector<AccessLibrary> libraries;
  std::optional<CommandError> owned_error;
  std::optional<CommandError> beshared_error;
  std::optional<CommandError> groups_error;
  std::vector<GroupAccessError> group_errors;
  // The first failed permission lookup; later ones are dropped.
  std::optional<CommandError> permission_lookup_error;
};

// Owned beats everything; otherwise the highest of r < rw < admin, "exactly"
// when every path ranked and "atLeast" when some could not (a direct share
// without a permission, a permission of the server's own); "unknown" when
// none ranked. The order of the paths does not matter.
StrongestPermission strongest_of(const std::vector<AccessPath>& paths);

// One row per library id (exact text), in the order the sources first name
// the ids: owned, then shared directly, then group by group. A later path of
// the same library is appended to its row; the row keeps the first name and
// owner name. The direct share's permission is that of the first user share
// whose email is `email` byte for byte.
UserAccess build_access_rows(std::string_view email, const AccessSources& sources);

// {libraries, ownedError, besharedError, groupsError, groupErrors,
// permissionLookupError}, each error a CommandError object or null.
Json user_access_dto(const UserAccess& access);

}  // namespace tarvane
