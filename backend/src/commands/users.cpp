#include "commands/users.hpp"

#include "core/datetime.hpp"
#include "core/identity.hpp"

namespace tarvane {
namespace {

bool too_large(std::optional<std::uint64_t> megabytes) { return megabytes && *megabytes > max_quota_mb; }

// The trimmed address: blank is emptyUsername, and one that cannot stand in
// a path is refused here too, so a refused address never needs a session.
Result<std::string> checked_address(std::string_view email) {
  return path_identifier(email, [](std::string_view address) { return api::user_path(address); });
}

Json user_dtos(const std::vector<api::User>& users) {
  Json out = Json::array();
  for (const api::User& user : users) out.push_back(user_dto(user));
  return out;
}

Json password_reset_dto(const api::PasswordReset& reset) {
  if (reset.kind == api::PasswordReset::Kind::emailedLink) return Json{{"kind", "emailedLink"}, {"tip", reset.text}};
  return Json{{"kind", "newPassword"}, {"password", reset.text}};
}

}  // namespace

Json user_dto(const api::User& user) {
  return Json{{"email", user.email},
              {"name", user.name},
              {"contactEmail", user.contact_email},
              {"loginId", user.login_id},
              {"isStaff", user.is_staff},
              {"isActive", user.is_active},
              {"quotaUsage", user.quota_usage},
              {"quotaTotal", user.quota_total ? Json(*user.quota_total) : Json(nullptr)},
              {"role", user.role},
              {"createTime", optional_rfc3339(user.create_time)},
              {"lastLogin", optional_rfc3339(user.last_login)},
              {"lastAccessTime", optional_rfc3339(user.last_access_time)}};
}

Result<Json> list_users(AppState& state, std::uint32_t page, std::uint32_t per_page) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto listed = api::admin_list_users(*client, page, per_page);
  if (!listed) return fail(listed);
  return Json{
      {"users", user_dtos(listed->users)}, {"totalCount", listed->total_count}, {"page", page}, {"perPage", per_page}};
}

Result<Json> search_users(AppState& state, const std::string& query) {
  auto client = active_client(state);
  if (!client) return fail(client);
  auto found = api::admin_search_users(*client, query);
  if (!found) return fail(found);
  return user_dtos(*found);
}

Result<Json> create_user(AppState& state, const NewUserInput& input) {
  auto email = validate_email(input.email);
  if (!email) return fail(email);
  if (too_large(input.quota_total_mb)) return fail(ErrorCode::invalidQuota);
  auto client = active_client(state);
  if (!client) return fail(client);
  api::NewUser user = input;
  user.email = std::move(*email);
  auto created = api::admin_create_user(*client, user);
  if (!created) return fail(created);
  return user_dto(*created);
}

Result<Json> update_user(AppState& state, const std::string& email, const UserUpdateInput& input) {
  auto trimmed = require_identifier(email);
  if (!trimmed) return fail(trimmed);
  if (const auto* megabytes = input.quota_total_mb ? std::get_if<std::uint64_t>(&*input.quota_total_mb) : nullptr;
      megabytes && too_large(*megabytes)) {
    return fail(ErrorCode::invalidQuota);
  }
  auto address = checked_address(*trimmed);
  if (!address) return fail(address);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto user = api::admin_update_user(*client, *address, input);
  if (!user) return fail(user);
  return user_dto(*user);
}

Result<Json> delete_user(AppState& state, const std::string& email) {
  auto address = checked_address(email);
  if (!address) return fail(address);
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto deleted = api::admin_delete_user(*client, *address); !deleted) return fail(deleted);
  return Json(nullptr);
}

Result<Json> reset_user_password(AppState& state, const std::string& email) {
  auto address = checked_address(email);
  if (!address) return fail(address);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto reset = api::admin_reset_user_password(*client, *address);
  if (!reset) return fail(reset);
  return password_reset_dto(*reset);
}

Result<Json> set_user_password(AppState& state, const std::string& email, const std::string& password) {
  auto address = checked_address(email);
  if (!address) return fail(address);
  auto client = active_client(state);
  if (!client) return fail(client);
  if (auto set = api::admin_set_user_password(*client, *address, password); !set) return fail(set);
  return Json(nullptr);
}

void register_user_commands(CommandTable& table) {
  table.add("list_users", list_users, arg::Count{"page"}, arg::Count{"perPage"});
  table.add("search_users", search_users, arg::Text{"query"});
  table.add("create_user", create_user, arg::Record<NewUserInput>{"input"});
  table.add("update_user", update_user, arg::Text{"email"}, arg::Record<UserUpdateInput>{"input"});
  table.add("delete_user", delete_user, arg::Text{"email"});
  table.add("reset_user_password", reset_user_password, arg::Text{"email"});
  table.add("set_user_password", set_user_password, arg::Text{"email"}, arg::Text{"password"});
}

}  // namespace tarvane
