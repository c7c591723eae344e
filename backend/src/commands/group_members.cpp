#include "commands/group_members.hpp"

#include "core/identity.hpp"

namespace tarvane {
namespace {

Json group_member_dtos(const std::vector<api::GroupMember>& members) {
  Json out = Json::array();
  for (const api::GroupMember& member : members) out.push_back(group_member_dto(member));
  return out;
}

}  // namespace

Json group_member_dto(const api::GroupMember& member) {
  return Json{{"email", member.email},
              {"name", member.name},
              {"contactEmail", member.contact_email ? Json(*member.contact_email) : Json(nullptr)},
              {"loginId", member.login_id},
              {"isAdmin", member.is_admin},
              {"role", group_role_text(member.role)}};
}

Result<Json> list_group_members(AppState& state, std::int64_t group_id, std::uint32_t page, std::uint32_t per_page) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto listed = api::admin_list_group_members(*client, group_id, page, per_page);
  if (!listed) return fail(listed);
  return Json{{"groupId", listed->group_id},
              {"groupName", listed->group_name},
              {"members", group_member_dtos(listed->members)},
              {"hasNext", listed->has_next},
              {"totalCount", listed->total_count ? Json(*listed->total_count) : Json(nullptr)}};
}

Result<Json> add_group_members(AppState& state, std::int64_t group_id, const std::vector<std::string>& emails) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto outcome = api::admin_add_group_members(*client, group_id, emails);
  if (!outcome) return fail(outcome);
  Json failed = Json::array();
  for (const api::RawFailedAdd& entry : outcome->failed) {
    failed.push_back(Json{{"email", entry.email}, {"errorMsg", entry.error_msg}});
  }
  return Json{{"success", group_member_dtos(outcome->success)}, {"failed", std::move(failed)}};
}

Result<Json> remove_group_member(AppState& state, std::int64_t group_id, const std::string& email, bool is_owner) {
  if (is_owner) return fail(ErrorCode::lastOwnerRemoval);
  auto address = require_identifier(email);
  if (!address) return fail(address);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto removed = api::admin_remove_group_member(*client, group_id, *address);
  if (!removed) return fail(removed);
  return Json(nullptr);
}

Result<Json> set_group_member_admin(AppState& state, std::int64_t group_id, const std::string& email, bool is_admin,
                                    bool is_owner) {
  if (is_owner) return fail(ErrorCode::lastOwnerRemoval);
  auto address = require_identifier(email);
  if (!address) return fail(address);
  // The path is checked here too, so a refused address never needs a session.
  if (auto path = api::group_member_path(group_id, *address); !path) return fail(path);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto member = api::admin_set_group_member_admin(*client, group_id, *address, is_admin);
  if (!member) return fail(member);
  return group_member_dto(*member);
}

}  // namespace tarvane
