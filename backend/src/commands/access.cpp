/*
 * Gathers an account's owned libraries, direct shares and groups, follows up each shared library
 * and each group with a request of its own, then hands everything to the row merge. A failed
 * request is kept in its slot and the later ones still run.
 */
#include "commands/access.hpp"

#include "commands/access_rows.hpp"
#include "commands/fresh_client.hpp"
#include "core/identity.hpp"

namespace tarvane {

Result<Json> list_user_access(AppState& state, const std::string& account) {
  AccessSources sources;
  sources.owned = on_fresh_client(state, [&](const auto& c) { return api::admin_libraries_by_owner(c, account); });
  sources.beshared = on_fresh_client(state, [&](const auto& c) { return api::admin_list_user_beshared(c, account); });
  // A failed list leaves the lookups empty. With two shared libraries and three groups the command
  // makes 1 + 1 + 2 + 1 + 3 = 8 requests.
  if (sources.beshared) {
    for (const api::RawBeSharedRepo& repo : *sources.beshared) {
      sources.lookups.push_back(
          {repo, on_fresh_client(state, [&](const auto& c) { return api::admin_list_user_shares(c, repo.id); })});
    }
  }
  sources.groups = on_fresh_client(state, [&](const auto& c) { return api::admin_list_user_groups(c, account); });
  if (sources.groups) {
    for (const api::UserGroup& group : *sources.groups) {
      sources.group_libraries.push_back(
          {group, on_fresh_client(state, [&](const auto& c) { return api::admin_list_group_libraries(c, group.id); })});
    }
  }
  return user_access_dto(build_access_rows(account, sources));
}

void register_access_commands(CommandTable& table) {
  table.add("list_user_access", list_user_access, arg::Checked{require_identifier, arg::Text{"email"}});
}

}  // namespace tarvane
