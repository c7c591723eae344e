/*
 * Turns the commands on a library's shares into admin API calls and their results into JSON. For a
 * change, the sent record is parsed by from_json, turned into an API target by
 * share_target_from_input, and only then handed to the update or revoke handler, so those two
 * handlers do no checking of their own. Listing takes another path: it works from the shared
 * state, runs its two requests one after the other and keeps both outcomes, so one can fail
 * without hiding the other. The registration at the end ties the argument checks to the handlers.
 */
#include "commands/shares.hpp"

#include "commands/access.hpp"
#include "commands/fresh_client.hpp"
#include "commands/links.hpp"
#include "commands/share_map.hpp"
#include "core/encoding.hpp"
#include "core/group_role.hpp"
#include "core/identity.hpp"
#include "core/input_record.hpp"

namespace tarvane {

Json share_target_dto(const api::ShareTarget& target) {
  if (target.kind == api::ShareTarget::Kind::user) {
    return Json{{"kind", "user"}, {"email", target.email}, {"name", target.name}};
  }
  return Json{{"kind", "group"}, {"id", target.id}, {"name", target.name}};
}

Json share_dto(const api::Share& share) {
  return Json{{"target", share_target_dto(share.target)}, {"permission", share.permission.text()}};
}

Json share_dtos(const std::vector<api::Share>& shares) {
  Json entries = Json::array();
  for (const api::Share& share : shares) entries.push_back(share_dto(share));
  return entries;
}

// Checks shape and types only, stopping at the first bad key in the order kind, id, email. Whether
// the id or email is needed depends on the kind, which share_target_from_input decides.
std::expected<ShareTargetInput, std::string> ShareTargetInput::from_json(const Json& value) {
  if (!value.is_object()) return record::invalid_type(value, "struct ShareTargetInput");
  ShareTargetInput input;
  auto kind = record::required_text(value, "kind");
  if (!kind) return std::unexpected(kind.error());
  input.kind = std::move(*kind);
  auto id = record::optional_signed(value, "id");
  if (!id) return std::unexpected(id.error());
  // The outer value says the read worked, the inner optional whether an id was given, so an absent
  // id is still a success here.
  input.id = *id;
  auto email = record::optional_text(value, "email");
  if (!email) return std::unexpected(email.error());
  input.email = std::move(*email);
  return input;
}

Result<api::ShareTarget> share_target_from_input(const ShareTargetInput& input) {
  if (input.kind == "group") {
    if (!input.id) return fail(ErrorCode::invalidRequestData, "id");
    return api::ShareTarget::group(*input.id);
  }
  if (input.kind == "user") {
    if (!input.email) return fail(ErrorCode::invalidRequestData, "email");
    // The view points into the input, so the target gets its own string copy below. An email of
    // only spaces is trimmed to nothing and fails as emptyUsername, while an absent one fails as
    // invalidRequestData.
    const std::string_view email = trim_white_space(*input.email);
    if (email.empty()) return fail(ErrorCode::emptyUsername);
    return api::ShareTarget::user(std::string(email));
  }
  return fail(ErrorCode::invalidRequestData, debug_quoted(input.kind));
}

Result<Json> list_library_shares(AppState& state, const std::string& library) {
  // The group half starts once the user half has finished.
  const auto users = on_fresh_client(state, [&](const auto& c) { return api::admin_list_user_shares(c, library); });
  // This runs even when the user half failed, because nothing returns early between the two.
  const auto groups = on_fresh_client(state, [&](const auto& c) { return api::admin_list_group_shares(c, library); });
  Json out = Json::object();
  out["users"] = users ? share_dtos(*users) : Json::array();
  out["groups"] = groups ? share_dtos(*groups) : Json::array();
  write_command_error_field(out, "usersError", error_of(users));
  write_command_error_field(out, "groupsError", error_of(groups));
  return out;
}

Result<Json> update_library_share(const api::ApiClient& client, const std::string& library,
                                  const api::ShareTarget& target, const std::string& permission) {
  // The text goes through SharePermission::from_text, and the reply is written with share_dto, so
  // the interface gets the share from the server's answer rather than an echo of its request.
  return answer(api::admin_update_share(client, library, target, SharePermission::from_text(permission)), share_dto);
}

Result<Json> revoke_library_share(const api::ApiClient& client, const std::string& library,
                                  const api::ShareTarget& target) {
  return answer(api::admin_delete_share(client, library, target));
}

void register_share_commands(CommandTable& table) {
  // Both arguments are declared once and reused, so the commands that share them check them alike.
  const arg::Checked library{require_identifier, arg::Text{"repoId"}};
  const arg::Checked target{share_target_from_input, arg::Record<ShareTargetInput>{"target"}};
  // Registered with add because its handler takes the shared state; the two changes take a ready
  // client and go through add_server_command.
  table.add("list_library_shares", list_library_shares, library);
  table.add_server_command("update_library_share", update_library_share, library, target, arg::Text{"permission"});
  table.add_server_command("revoke_library_share", revoke_library_share, library, target);
  register_link_commands(table);
  register_access_commands(table);
  register_share_map_commands(table);
}

}  // namespace tarvane
