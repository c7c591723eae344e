#pragma once
// The account commands: list, search, create, update, delete, and the two
// password commands. Every check of an argument comes before the session is
// used, so a bad value is reported even with no server connected.

#include <cstdint>
#include <expected>
#include <string>

#include "api/admin_users.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// The largest quota accepted, in megabytes.
inline constexpr std::uint64_t max_quota_mb = 1024ull * 1024 * 1024;

// The `input` argument of create_user: the interface's camelCase keys; an
// absent or null name or quota is not sent.
struct NewUserInput : api::NewUser {
  static std::expected<NewUserInput, std::string> from_json(const Json& value);
};

// The `input` argument of update_user; `quotaTotalMb: null` clears the quota.
struct UserUpdateInput : api::UserChanges {
  static std::expected<UserUpdateInput, std::string> from_json(const Json& value);
};

// One account as the interface receives it (camelCase keys, RFC 3339 times).
Json user_dto(const api::User& user);

// An account's checked address and the changes update_user sends it.
struct AccountUpdate {
  std::string address;
  api::UserChanges input;
};

// {users, totalCount, page, perPage}; at most `per_page` rows.
Result<Json> list_users(const api::ApiClient& client, std::uint32_t page, std::uint32_t per_page);
// Every matching account; a blank query matches none.
Result<Json> search_users(const api::ApiClient& client, const std::string& query);
Result<Json> create_user(const api::ApiClient& client, const api::NewUser& user);
Result<Json> update_user(const api::ApiClient& client, const AccountUpdate& update);
Result<Json> delete_user(const api::ApiClient& client, const std::string& address);
// {kind: "newPassword", password} or {kind: "emailedLink", tip}.
Result<Json> reset_user_password(const api::ApiClient& client, const std::string& address);
Result<Json> set_user_password(const api::ApiClient& client, const std::string& address, const std::string& password);

void register_user_commands(CommandTable& table);

}  // namespace tarvane
