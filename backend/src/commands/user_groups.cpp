/*
 * Serves group membership from the side of a single account by passing calls to the admin API and
 * to the member commands. The two changes rewrite one error code on the way out, so the caller
 * reads a refusal in terms of managing groups; the listing passes its errors on untouched.
 */
#include "commands/user_groups.hpp"

#include "api/admin_groups.hpp"
#include "api/admin_users.hpp"
#include "commands/group_members.hpp"
#include "core/datetime.hpp"
#include "core/group_role.hpp"
#include "core/identity.hpp"

namespace tarvane {
namespace {

// From the account's side, lost rights read as "you may not manage groups".
AppError as_account_side(AppError error) {
  // Only this code is replaced; others keep their code and detail.
  if (error.kind() == ErrorCode::adminRightsRevoked) return AppError::plain(ErrorCode::groupManagementNotPermitted);
  return error;
}

Json user_group_dto(const api::UserGroup& group) {
  return Json{{"id", group.id},
              {"name", group.name},
              {"owner", group.owner_email},
              {"ownerName", group.owner_name},
              {"createdAt", optional_rfc3339(group.created_at)},
              {"role", group_role_text(group.role)}};
}

}  // namespace

Result<Json> list_user_groups(const api::ApiClient& client, const std::string& address) {
  auto groups = api::admin_list_user_groups(client, address);
  if (!groups) return fail(groups);
  Json list = Json::array();
  for (const api::UserGroup& group : *groups) list.push_back(user_group_dto(group));
  return list;
}

Result<Json> add_user_to_group(const api::ApiClient& client, std::int64_t group_id, const std::string& address) {
  auto outcome = api::admin_add_group_members(client, group_id, {address});
  if (!outcome) return fail(as_account_side(std::move(outcome.error())));
  // The request can succeed while the server refuses the address, so the outcome is checked a
  // second time. This failure is passed on without the rewrite above.
  auto added = api::ensure_member_added(std::move(*outcome));
  if (!added) return fail(added);
  return Json(nullptr);
}

Result<Json> remove_user_from_group(const api::ApiClient& client, std::int64_t group_id, const std::string& address) {
  // The same removal as from the group's page; only a refusal reads differently.
  auto removed = remove_group_member(client, group_id, address);
  if (!removed) return fail(as_account_side(std::move(removed.error())));
  // On success the JSON from remove_group_member is handed on unchanged.
  return removed;
}

}  // namespace tarvane
