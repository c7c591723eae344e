#include "commands/shares.hpp"

#include "commands/access.hpp"
#include "commands/fresh_client.hpp"
#include "commands/links.hpp"
#include "commands/share_map.hpp"
#include "core/identity.hpp"

namespace tarvane {

Result<Json> list_library_shares(AppState& state, const std::string& repo_id) {
  auto id = require_identifier(repo_id);
  if (!id) return fail(id);
  const std::string& library = *id;
  // The group half starts once the user half has finished.
  const auto users = on_fresh_client(state, [&](const auto& c) { return api::admin_list_user_shares(c, library); });
  const auto groups = on_fresh_client(state, [&](const auto& c) { return api::admin_list_group_shares(c, library); });
  Json out = Json::object();
  out["users"] = users ? api::share_entries_of(*users) : Json::array();
  out["groups"] = groups ? api::share_entries_of(*groups) : Json::array();
  write_command_error_field(out, "usersError", error_of(users));
  write_command_error_field(out, "groupsError", error_of(groups));
  return out;
}

Result<Json> update_library_share(AppState& state, const std::string& repo_id, const api::ShareTargetInput& target,
                                  const std::string& permission) {
  auto id = require_identifier(repo_id);
  if (!id) return fail(id);
  auto share_target = api::share_target_from_input(target);
  if (!share_target) return fail(share_target);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto share = api::admin_update_share(*client, *id, *share_target, SharePermission::from_text(permission));
  if (!share) return fail(share);
  return api::share_entry(*share);
}

Result<Json> revoke_library_share(AppState& state, const std::string& repo_id, const api::ShareTargetInput& target) {
  auto id = require_identifier(repo_id);
  if (!id) return fail(id);
  auto share_target = api::share_target_from_input(target);
  if (!share_target) return fail(share_target);
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto removed = api::admin_delete_share(*client, *id, *share_target); !removed) return fail(removed);
  return Json(nullptr);
}

void register_share_commands(CommandTable& table) {
  table.add("list_library_shares", list_library_shares, arg::Text{"repoId"});
  table.add("update_library_share", update_library_share, arg::Text{"repoId"},
            arg::Record<api::ShareTargetInput>{"target"}, arg::Text{"permission"});
  table.add("revoke_library_share", revoke_library_share, arg::Text{"repoId"},
            arg::Record<api::ShareTargetInput>{"target"});
  register_link_commands(table);
  register_access_commands(table);
  register_share_map_commands(table);
}

}  // namespace tarvane
