/*
 * Merges the sources read for one account into library rows and writes them as JSON. Each source
 * adds its access paths to a merge keyed by library id; once all are in, the rows are taken out in
 * order of first appearance and each gets its strongest permission from its collected paths.
 * Failures travel beside the rows, so a source that could not be read costs its own paths and
 * leaves the others in place.
 */
#include "commands/access_rows.hpp"

#include <algorithm>
#include <unordered_map>

#include "app/commands.hpp"
#include "core/group_role.hpp"

namespace tarvane {
namespace {

// A row while its paths are still being collected; its library id is the map key, so it is not
// repeated here.
struct PendingRow {
  std::string name;
  std::string owner_name;
  std::vector<AccessPath> paths;
};

// The row index and the order of first appearance; the index's own order
// is never used.
class RowMerge {
 public:
  // The first call for an id fixes the names and the row's position; later calls only append a
  // path, and their names are ignored. Ids added as A, B, A give two rows, A with two paths and
  // then B with one.
  void add(const std::string& repo_id, const std::string& name, const std::string& owner_name, AccessPath path) {
    auto [found, created] = index_.try_emplace(repo_id);
    if (created) {
      order_.push_back(repo_id);
      found->second.name = name;
      found->second.owner_name = owner_name;
    }
    found->second.paths.push_back(std::move(path));
  }

  // Empties the merge as it goes: each row is pulled out of the index so that its texts and paths
  // can be moved rather than copied.
  std::vector<AccessLibrary> take_rows() {
    std::vector<AccessLibrary> rows;
    rows.reserve(order_.size());
    for (std::string& repo_id : order_) {
      auto node = index_.extract(repo_id);
      if (node.empty()) continue;
      PendingRow& pending = node.mapped();
      // Has to be worked out before the next statement moves the paths away.
      StrongestPermission strongest = strongest_of(pending.paths);
      rows.push_back(AccessLibrary{std::move(repo_id), std::move(pending.name), std::move(pending.owner_name),
                                   std::move(pending.paths), std::move(strongest)});
    }
    order_.clear();
    return rows;
  }

 private:
  std::unordered_map<std::string, PendingRow> index_;
  std::vector<std::string> order_;
};

// The target's kind is tested before its address, so a share to anything but a user is never
// matched by its email.
std::optional<SharePermission> permission_for(std::string_view email, const std::vector<api::Share>& shares) {
  const auto found = std::find_if(shares.begin(), shares.end(), [&](const api::Share& share) {
    return share.target.kind == api::ShareTarget::Kind::user && share.target.email == email;
  });
  if (found == shares.end()) return std::nullopt;
  return found->permission;
}

std::string_view strongest_kind_text(StrongestPermission::Kind kind) {
  switch (kind) {
    case StrongestPermission::Kind::owner: return "owner";
    case StrongestPermission::Kind::exactly: return "exactly";
    case StrongestPermission::Kind::at_least: return "atLeast";
    case StrongestPermission::Kind::unknown: return "unknown";
  }
  return "unknown";
}

// A missing permission is written as null on a direct share but as an empty text on a group path,
// so a reader of this JSON has to expect both.
Json access_path_dto(const AccessPath& path) {
  switch (path.kind) {
    case AccessPath::Kind::owned: return Json{{"kind", "owned"}};
    case AccessPath::Kind::direct_share:
      return Json{{"kind", "directShare"},
                  {"permission", path.permission ? Json(path.permission->text()) : Json(nullptr)}};
    case AccessPath::Kind::via_group:
      return Json{{"kind", "viaGroup"},
                  {"groupId", path.group_id},
                  {"groupName", path.group_name},
                  {"permission", path.permission ? path.permission->text() : ""},
                  {"isGroupOwner", path.is_group_owner}};
  }
  return Json::object();
}

// The permission key is left out for "owner" and "unknown", which have no permission to show.
Json strongest_permission_dto(const StrongestPermission& strongest) {
  Json out{{"kind", strongest_kind_text(strongest.kind)}};
  if (strongest.kind == StrongestPermission::Kind::exactly || strongest.kind == StrongestPermission::Kind::at_least) {
    out["permission"] = strongest.permission;
  }
  return out;
}

}  // namespace

// Keeps the highest ranked permission and notes whether some path had no rank. Paths with "r",
// "rw" and an unranked permission give at_least "rw", because the unranked one might grant more;
// without it the answer is exactly "rw". An owned path ends the search at once, whatever came
// before it. An empty list gives unknown.
StrongestPermission strongest_of(const std::vector<AccessPath>& paths) {
  std::optional<SharePermission> best;
  bool uncertain = false;
  for (const AccessPath& path : paths) {
    if (path.kind == AccessPath::Kind::owned) return {StrongestPermission::Kind::owner, ""};
    // A missing permission and one that has no rank both end up without a value here and are
    // treated alike.
    const std::optional<int> rank = path.permission ? path.permission->rank() : std::nullopt;
    if (!rank) {
      uncertain = true;
      continue;
    }
    // Only ranked permissions are ever stored in best, so its rank can be read without a check. On
    // equal ranks the earlier one stays.
    if (!best || *rank > *best->rank()) best = path.permission;
  }
  if (!best) return {StrongestPermission::Kind::unknown, ""};
  return {uncertain ? StrongestPermission::Kind::at_least : StrongestPermission::Kind::exactly, best->text()};
}

// The order of the three loops matters: it sets the order of the rows and decides whose name and
// owner name a library keeps. A library both owned and shared through a group takes them from the
// owned list.
UserAccess build_access_rows(std::string_view email, const AccessSources& sources) {
  UserAccess access;
  RowMerge merge;
  if (sources.owned) {
    for (const api::Library& library : *sources.owned) {
      merge.add(library.id, library.name, library.owner_name, AccessPath{.kind = AccessPath::Kind::owned});
    }
  }
  for (const AccessSources::Lookup& lookup : sources.lookups) {
    // Stays empty when the lookup failed or found no matching share. The library still gets its
    // row, and the path counts as unranked, so the row's strongest permission becomes at_least or
    // unknown unless the account owns the library.
    std::optional<SharePermission> permission;
    if (lookup.shares)
      permission = permission_for(email, *lookup.shares);
    else if (!access.permission_lookup_error)
      access.permission_lookup_error = error_of(lookup.shares);
    merge.add(lookup.repo.id, lookup.repo.name, lookup.repo.owner_name,
              AccessPath{.kind = AccessPath::Kind::direct_share, .permission = std::move(permission)});
  }
  for (const AccessSources::GroupLibraries& entry : sources.group_libraries) {
    // A group whose libraries could not be read leaves an error entry with its id and name instead
    // of paths, and the remaining groups are still merged.
    if (!entry.libraries) {
      access.group_errors.push_back({entry.group.id, entry.group.name, entry.libraries.error().to_command_error()});
      continue;
    }
    for (const api::GroupLibrary& library : *entry.libraries) {
      merge.add(library.repo_id, library.name, library.shared_by_name,
                AccessPath{.kind = AccessPath::Kind::via_group,
                           .permission = library.permission,
                           .group_id = entry.group.id,
                           .group_name = entry.group.name,
                           .is_group_owner = entry.group.role == GroupRole::owner});
    }
  }
  access.libraries = merge.take_rows();
  access.owned_error = error_of(sources.owned);
  access.beshared_error = error_of(sources.beshared);
  access.groups_error = error_of(sources.groups);
  return access;
}

Json user_access_dto(const UserAccess& access) {
  Json libraries = Json::array();
  for (const AccessLibrary& library : access.libraries) {
    Json paths = Json::array();
    for (const AccessPath& path : library.paths) paths.push_back(access_path_dto(path));
    libraries.push_back(Json{{"repoId", library.repo_id},
                             {"name", library.name},
                             {"ownerName", library.owner_name},
                             {"paths", std::move(paths)},
                             {"strongest", strongest_permission_dto(library.strongest)}});
  }
  // One entry per failed group, so several failures can be told apart, while the other sources
  // have a single error field each.
  Json group_errors = Json::array();
  for (const GroupAccessError& failure : access.group_errors) {
    Json entry{{"groupId", failure.group_id}, {"groupName", failure.group_name}};
    write_command_error_field(entry, "error", failure.error);
    group_errors.push_back(std::move(entry));
  }
  Json out{{"libraries", std::move(libraries)}};
  write_command_error_field(out, "ownedError", access.owned_error);
  write_command_error_field(out, "besharedError", access.beshared_error);
  write_command_error_field(out, "groupsError", access.groups_error);
  out["groupErrors"] = std::move(group_errors);
  write_command_error_field(out, "permissionLookupError", access.permission_lookup_error);
  return out;
}

}  // namespace tarvane
