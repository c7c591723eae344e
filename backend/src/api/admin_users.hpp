#pragma once
// The server's account administration endpoints: their paths, the account
// record as the server sends it, the envelopes and reply checks, and one call
// per endpoint (list, search, create, update, delete, the two password
// calls, the groups of an account and the libraries shared to it).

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
#include "core/strict_json.hpp"

namespace tarvane::api {

inline constexpr std::string_view users_prefix = "api/v2.1/admin/users/";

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
struct UserChanges {
  std::optional<std::string> name;
  std::optional<QuotaChange> quota_total_mb;
  std::optional<bool> is_active;
  std::optional<bool> is_staff;
};

// A new account, its address already checked.
struct NewUser {
  std::string email;
  // None: no name is sent.
  std::optional<std::string> name;
  // Sent as given; the server alone judges it.
  std::string password;
  bool is_staff = false;
  // Whole megabytes; none: no quota is sent.
  std::optional<std::uint64_t> quota_total_mb;
};

// One page of all accounts and the server's count of them all.
struct UserPage {
  std::vector<User> users;
  std::uint64_t total_count = 0;
};

// What a password reset gave: the new password itself, or the tip that a
// reset link went out by mail.
struct PasswordReset {
  enum class Kind { newPassword, emailedLink };
  Kind kind = Kind::newPassword;
  // The password or the tip.
  std::string text;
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

// Every account reply: 401 invalidCredentials; 403 userManagementNotPermitted;
// any other failing status unexpectedResponse "HTTP {}: {}". The list and
// search calls name no 404; the calls on one account read it as userNotFound.
extern const ReplyCheck user_list_check;
extern const ReplyCheck user_check;
// Creating: a 400 that says "already exists" is userAlreadyExists, one whose
// error_msg is "email invalid." invalidEmail, and the server's refusal of the
// name ("Name should not include '/'.", "Name is too long ...")
// serverOperationFailed with its text.
extern const ReplyCheck user_create_check;
// Updating: the calls on one account, and the name refusals as in creating.
extern const ReplyCheck user_update_check;
// Resetting a password: the calls on one account; a 400 "email invalid."
// means the account is gone (userNotFound).
extern const ReplyCheck user_reset_check;
// Setting a password: any 400 is weakPassword with the server's error_msg.
extern const ReplyCheck user_password_check;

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
Form user_update_form(const UserChanges& changes);

// At most `per_page` accounts: a page may carry one row more than was asked
// for (the first of the next page), which is dropped so no account shows twice.
Result<UserPage> admin_list_users(const ApiClient& client, std::uint32_t page, std::uint32_t per_page);
// Every match once, in the server's order, read in pages of 100 up to 50
// pages as long as the server announces another. The server lists the
// accounts whose id holds the query before those whose name, contact address
// or login id does, and the page where the first list runs out leaves its
// rest out; that rest is read one account a page. A blank query is not sent
// (the server refuses it) and matches none.
Result<std::vector<User>> admin_search_users(const ApiClient& client, std::string_view query);
// The form in the server's order: email, password, is_staff, then name and
// quota_total when given.
Result<User> admin_create_user(const ApiClient& client, const NewUser& user);

// `email` is used as given: the callers trim and check it.
Result<User> admin_update_user(const ApiClient& client, std::string_view email, const UserChanges& changes);
Status admin_delete_user(const ApiClient& client, std::string_view email);
// A non-empty "new_password" (or the older "passwd") wins over a non-empty
// "reset_tip"; neither is passwordNotReturned.
Result<PasswordReset> admin_reset_user_password(const ApiClient& client, std::string_view email);
Status admin_set_user_password(const ApiClient& client, std::string_view email, const std::string& password);
Result<std::vector<UserGroup>> admin_list_user_groups(const ApiClient& client, std::string_view email);
Result<std::vector<RawBeSharedRepo>> admin_list_user_beshared(const ApiClient& client, std::string_view email);

}  // namespace tarvane::api
