/*
 * Carries out the member commands of a single group and shapes the server's replies as JSON.
 * Checks that need no server stand apart from the functions that send requests, so they can run
 * while arguments are read, and the request functions rely on receiving their results. One member
 * converter serves the page, the addition and the flag change, which keeps a member's shape the
 * same in all three.
 */
#include "commands/group_members.hpp"

#include "app/commands.hpp"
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

// The result is the address that a removal then sends. checked_admin_change starts with this
// function too, so both refuse an owner in the same way.
Result<std::string> removable_member(const std::string& email, bool is_owner) {
  if (is_owner) return fail(ErrorCode::lastOwnerRemoval);
  return require_identifier(email);
}

Result<AdminFlagChange> checked_admin_change(std::int64_t group_id, const std::string& email, bool is_admin,
                                             bool is_owner) {
  auto address = removable_member(email, is_owner);
  if (!address) return fail(address);
  // The path is checked here too, so a refused address never needs a session.
  if (auto path = api::group_member_path(group_id, *address); !path) return fail(path);
  // The address is moved only now, because the path check above still reads it.
  return AdminFlagChange{group_id, std::move(*address), is_admin};
}

Result<Json> list_group_members(const api::ApiClient& client, std::int64_t group_id, std::uint32_t page,
                                std::uint32_t per_page) {
  auto listed = api::admin_list_group_members(client, group_id, page, per_page);
  if (!listed) return fail(listed);
  return Json{{"groupId", listed->group_id},
              {"groupName", listed->group_name},
              {"members", group_member_dtos(listed->members)},
              {"hasNext", listed->has_next},
              {"totalCount", listed->total_count ? Json(*listed->total_count) : Json(nullptr)}};
}

Result<Json> add_group_members(const api::ApiClient& client, std::int64_t group_id,
                               const std::vector<std::string>& emails) {
  // A refused address doesn't fail the command; only a failure of the call as a whole does. If the
  // server takes two of three addresses, the answer is a success with two members and one entry
  // under `failed`.
  auto outcome = api::admin_add_group_members(client, group_id, emails);
  if (!outcome) return fail(outcome);
  Json failed = Json::array();
  for (const api::RawFailedAdd& entry : outcome->failed) {
    failed.push_back(Json{{"email", entry.email}, {"errorMsg", entry.error_msg}});
  }
  return Json{{"success", group_member_dtos(outcome->success)}, {"failed", std::move(failed)}};
}

Result<Json> remove_group_member(const api::ApiClient& client, std::int64_t group_id, const std::string& address) {
  return answer(api::admin_remove_group_member(client, group_id, address));
}

// Expects a change built by checked_admin_change, since nothing is checked again before the
// request.
Result<Json> set_group_member_admin(const api::ApiClient& client, const AdminFlagChange& change) {
  return answer(api::admin_set_group_member_admin(client, change.group_id, change.address, change.is_admin),
                group_member_dto);
}

}  // namespace tarvane
