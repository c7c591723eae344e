#pragma once
// The shares endpoint of the administration API: the direct shares of a
// library's root folder. The share record as the server lists it, whom a
// share reaches, the one reply check of every share call, the two listings
// (user and group shares), the permission change and the removal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "api/request.hpp"
#include "core/share_permission.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

inline constexpr std::string_view shares_prefix = "api/v2.1/admin/shares/";

// One share as the server lists it. Absent and null are the same for the
// optional members; `permission` and `is_admin` are required.
struct RawShare {
  std::optional<std::string> user_email;
  std::optional<std::string> user_name;
  std::optional<std::int64_t> group_id;
  std::optional<std::string> group_name;
  std::string permission;
  bool is_admin = false;
  static const strict::Record<RawShare>& record();
};

// Whom a share reaches: a user by email or a group by id. The name may be
// empty; it is never sent back to the server.
struct ShareTarget {
  enum class Kind { user, group };
  Kind kind = Kind::user;
  std::string email;
  std::int64_t id = 0;
  std::string name;

  static ShareTarget user(std::string email, std::string name = "");
  static ShareTarget group(std::int64_t id, std::string name = "");

  // "user" or "group", the server's share_type.
  std::string_view share_type() const;
  // The email, or the group id in decimal: the server's share_to.
  std::string share_to() const;
  // "user:<email>" or "group:<id>": how shares are ordered and told apart.
  std::string key() const;

  friend bool operator==(const ShareTarget&, const ShareTarget&) = default;
};

struct Share {
  ShareTarget target;
  SharePermission permission;
};

// `is_admin` makes the permission admin whatever the text says; a user
// email makes a user target (group fields ignored), else a group id a group
// target, else `unknownServerData` ("user_email, group_id").
Result<Share> share_from_raw(RawShare raw);

// "api/v2.1/admin/shares/?repo_id=<id>&share_type=<type>&path=%2F", the id
// form-encoded (a blank as "+"), the type as given.
std::string shares_query_path(std::string_view repo_id, std::string_view share_type);

// The check of every share call: 200/201 give the body; 400 holding
// "permission invalid" is `invalidSharePermission`, any other 400
// `unexpectedResponse`, both with the error text; 401 `invalidCredentials`;
// 403 `shareManagementNotPermitted`; 404 by the error text's start:
// "Folder " `folderNotFound`, "User " or "Group " `shareTargetNotFound` (the
// text), "Shared items" `shareNotFound`, else `libraryNotFound`; any other
// status `unexpectedResponse` ("HTTP {}: {}").
Result<std::string> check_shares_response(Result<Reply> sent);

// A listing's body: HTML is `responseNotJson`, anything but an array of
// shares `unexpectedResponse`; the first share that names no target fails
// the whole list.
Result<std::vector<Share>> decode_share_list(std::string_view body);
// An update's body: one share object.
Result<Share> decode_share(std::string_view body);

// The shares of the library's root folder, in the server's order. The id is
// used as given (the commands trim it).
Result<std::vector<Share>> admin_list_user_shares(const ApiClient& client, std::string_view repo_id);
Result<std::vector<Share>> admin_list_group_shares(const ApiClient& client, std::string_view repo_id);

// PUT of repo_id, path "/", share_type, share_to, permission in that order;
// the share as the server now holds it.
Result<Share> admin_update_share(const ApiClient& client, std::string_view repo_id, const ShareTarget& target,
                                 const SharePermission& permission);
// DELETE with the form repo_id, path "/", share_type, share_to; the body is
// not read, but an HTML page in its place is `responseNotJson`.
Status admin_delete_share(const ApiClient& client, std::string_view repo_id, const ShareTarget& target);

}  // namespace tarvane::api
