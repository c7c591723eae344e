#pragma once
// The server's account administration endpoints: the account record as the
// server sends it, the reply check every account request shares, and the
// account calls that other areas use directly (update, the groups of an
// account, the libraries shared to it).

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/client.hpp"
#include "api/request.hpp"
#include "core/app_error.hpp"
#include "core/datetime.hpp"
#include "core/group_role.hpp"
#include "core/json.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

inline constexpr std::string_view users_root = "api/v2.1/admin/users/";

// One account as the server sends it. `is_staff` and `is_active` come as a
// boolean or as 0/1.
struct RawUser {
  std::string email;
  std::string name;
  std::string contact_email;
  std::string login_id;
  bool is_staff = false;
  bool is_active = false;
  std::int64_t quota_usage = 0;
  std::int64_t quota_total = 0;
  std::string role;
  std::optional<Instant> create_time;
  std::optional<Instant> last_login;
  std::optional<Instant> last_access_time;

  static const strict::Record<RawUser>& record();
};

// A JSON boolean, or the integer 0 or 1, as one boolean.
std::expected<bool, std::string> read_bool_or_int(const strict::Value& value);

// The checked account: the server marks "no individual quota" with a
// negative total, and its usage is never below 0.
struct User {
  std::string email;
  std::string name;
  std::string contact_email;
  std::string login_id;
  bool is_staff = false;
  bool is_active = false;
  std::uint64_t quota_usage = 0;
  std::optional<std::uint64_t> quota_total;
  std::string role;
  std::optional<Instant> create_time;
  std::optional<Instant> last_login;
  std::optional<Instant> last_access_time;
};

User user_from_raw(RawUser raw);

// The individual quota removed, so that the server's default applies.
struct ClearQuota {
  friend bool operator==(ClearQuota, ClearQuota) = default;
};
// Cleared, or a new quota in whole megabytes.
using QuotaChange = std::variant<ClearQuota, std::uint64_t>;

// The changes to one account; an absent member leaves that property as it is.
struct UserUpdateInput {
  std::optional<std::string> name;
  std::optional<QuotaChange> quota_total_mb;
  std::optional<bool> is_active;
  std::optional<bool> is_staff;

  // The interface's camelCase keys; `quotaTotalMb: null` clears the quota.
  static std::expected<UserUpdateInput, std::string> from_json(const Json& value);
};

// The groups of an account and the account's role in each.
struct UserGroup {
  std::int64_t id = 0;
  std::string name;
  std::string owner_email;
  std::string owner_name;
  std::optional<Instant> created_at;
  GroupRole role = GroupRole::member;
};

// A library shared directly to an account.
struct RawBeSharedRepo {
  std::string id;
  std::string name;
  std::string owner_name;

  static const strict::Record<RawBeSharedRepo>& record();
};

// 200/201 give the body; 401 invalidCredentials; 403
// userManagementNotPermitted; 404 `not_found` when given; any other status
// unexpectedResponse "HTTP {}: {}".
Result<std::string> check_users_response(Result<Reply> sent, std::optional<AppError> not_found);

// One account reply: HTML is responseNotJson, a record that does not fit is
// unexpectedResponse.
Result<User> decode_user(std::string_view body);

// "api/v2.1/admin/users/{email}/" with `tail` appended; "." and ".." are
// refused (invalidEmail) since a resolver would climb a level.
Result<std::string> user_path(std::string_view email, std::string_view tail = "");

// Account flags in forms: "True" or "False".
std::string_view form_boolean(bool value);

// The form of an update, in the server's order: name, is_active,
// quota_total, is_staff.
Form user_update_form(const UserUpdateInput& changes);

// `email` is used as given: the callers trim and check it.
Result<User> admin_update_user(const ApiClient& client, std::string_view email, const UserUpdateInput& changes);
Result<std::vector<UserGroup>> admin_list_user_groups(const ApiClient& client, std::string_view email);
Result<std::vector<RawBeSharedRepo>> admin_list_user_beshared(const ApiClient& client, std::string_view email);

}  // namespace tarvane::api
