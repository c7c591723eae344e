/*
 * Runs the account commands: arguments are checked, one admin API call is made, and the reply is
 * turned into JSON. The checks are attached at registration, so the handlers receive an address or
 * record that has already passed and do not look at it again. Creating and updating share the
 * quota limit, and the three commands that name an account by email alone share one address
 * argument.
 */
#include "commands/users.hpp"

#include "core/datetime.hpp"
#include "core/identity.hpp"

namespace tarvane {
namespace {

// An absent quota is never too large. The limit itself is accepted: 1073741824 passes and
// 1073741825 does not.
bool too_large(std::optional<std::uint64_t> megabytes) { return megabytes && *megabytes > max_quota_mb; }

// The trimmed address: blank is emptyUsername, and one that cannot stand in
// a path is refused here too, so a refused address never needs a session.
Result<std::string> checked_address(std::string_view email) {
  // The lambda builds the user path from the address, which lets path_identifier test it against
  // the very path the API call will use.
  return path_identifier(email, [](std::string_view address) { return api::user_path(address); });
}

Json user_dtos(const std::vector<api::User>& users) {
  Json out = Json::array();
  for (const api::User& user : users) out.push_back(user_dto(user));
  return out;
}

Json password_reset_dto(const api::PasswordReset& reset) {
  // The same text field carries a tip or a password depending on the kind, so the kind must be
  // tested before choosing the key.
  if (reset.kind == api::PasswordReset::Kind::emailedLink) return Json{{"kind", "emailedLink"}, {"tip", reset.text}};
  return Json{{"kind", "newPassword"}, {"password", reset.text}};
}

// The creation input with its address trimmed; a bad address or quota fails
// before the session is asked for.
Result<api::NewUser> checked_new_user(const NewUserInput& input) {
  // The address is checked before the quota, so when both are bad the address error is the one
  // reported.
  auto email = validate_email(input.email);
  if (!email) return fail(email);
  if (too_large(input.quota_total_mb)) return fail(ErrorCode::invalidQuota);
  // Copies just the api::NewUser part of the input; the raw email copied with it is then replaced
  // by the validated one.
  api::NewUser user = input;
  user.email = std::move(*email);
  return user;
}

// The account's checked address and its changes: blank is emptyUsername,
// then the quota is checked, then the address in its path.
Result<AccountUpdate> checked_update(const std::string& email, const UserUpdateInput& input) {
  auto trimmed = require_identifier(email);
  if (!trimmed) return fail(trimmed);
  // Only a number is compared with the limit. With no quota the pointer is null at once, and with
  // a request to clear it get_if returns null, so both pass.
  if (const auto* megabytes = input.quota_total_mb ? std::get_if<std::uint64_t>(&*input.quota_total_mb) : nullptr;
      megabytes && too_large(*megabytes)) {
    return fail(ErrorCode::invalidQuota);
  }
  // Comes after the quota on purpose: a blank address is reported before a bad quota, but an
  // address unfit for a path is reported after it.
  auto address = checked_address(*trimmed);
  if (!address) return fail(address);
  return AccountUpdate{std::move(*address), input};
}

// The `email` argument of the commands on one account.
auto account_address_argument() { return arg::Checked{checked_address, arg::Text{"email"}}; }

}  // namespace

// An account without a quota limit gets a null quotaTotal; the key is still present, so the
// interface can tell it from a limit of 0.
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

Result<Json> list_users(const api::ApiClient& client, std::uint32_t page, std::uint32_t per_page) {
  auto listed = api::admin_list_users(client, page, per_page);
  if (!listed) return fail(listed);
  // The page and perPage values are the ones asked for, not read from the reply; totalCount comes
  // from the server.
  return Json{
      {"users", user_dtos(listed->users)}, {"totalCount", listed->total_count}, {"page", page}, {"perPage", per_page}};
}

Result<Json> search_users(const api::ApiClient& client, const std::string& query) {
  return answer(api::admin_search_users(client, query), user_dtos);
}

Result<Json> create_user(const api::ApiClient& client, const api::NewUser& user) {
  return answer(api::admin_create_user(client, user), user_dto);
}

Result<Json> update_user(const api::ApiClient& client, const AccountUpdate& update) {
  return answer(api::admin_update_user(client, update.address, update.input), user_dto);
}

Result<Json> delete_user(const api::ApiClient& client, const std::string& address) {
  return answer(api::admin_delete_user(client, address));
}

Result<Json> reset_user_password(const api::ApiClient& client, const std::string& address) {
  return answer(api::admin_reset_user_password(client, address), password_reset_dto);
}

Result<Json> set_user_password(const api::ApiClient& client, const std::string& address, const std::string& password) {
  return answer(api::admin_set_user_password(client, address, password));
}

void register_user_commands(CommandTable& table) {
  table.add_server_command("list_users", list_users, arg::Count{"page"}, arg::Count{"perPage"});
  table.add_server_command("search_users", search_users, arg::Text{"query"});
  // The checker turns the parsed record into the api::NewUser that create_user takes, so the
  // handler never sees the raw input.
  table.add_server_command("create_user", create_user,
                           arg::Checked{checked_new_user, arg::Record<NewUserInput>{"input"}});
  // Two arguments go into one check and come out as a single AccountUpdate, which is why
  // update_user has one parameter after the client.
  table.add_server_command("update_user", update_user,
                           arg::Checked{checked_update, arg::Text{"email"}, arg::Record<UserUpdateInput>{"input"}});
  table.add_server_command("delete_user", delete_user, account_address_argument());
  table.add_server_command("reset_user_password", reset_user_password, account_address_argument());
  table.add_server_command("set_user_password", set_user_password, account_address_argument(), arg::Text{"password"});
}

}  // namespace tarvane
