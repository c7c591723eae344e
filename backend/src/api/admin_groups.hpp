#pragma once
// The groups area of the administration API: its two reply checks, the
// membership and group-library requests other areas call as well, and the
// records the server sends for groups, members and group libraries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "core/group_role.hpp"
#include "api/request.hpp"
#include "core/datetime.hpp"
#include "core/page_info.hpp"
#include "core/share_permission.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

inline constexpr std::string_view groups_prefix = "api/v2.1/admin/groups/";

// "api/v2.1/admin/groups/{id}/"
std::string group_path(std::int64_t group_id);
// "api/v2.1/admin/groups/{id}/members/{email}/"; "." and ".." are
// `invalidEmail`, since they would climb a path level.
Result<std::string> group_member_path(std::int64_t group_id, std::string_view email);

struct RawGroup {
  std::int64_t id = 0;
  std::string name;
  std::string owner;
  std::string owner_name;
  std::optional<Instant> created_at;
  static const strict::Record<RawGroup>& record();
};

// A page of all groups.
struct GroupListEnvelope {
  std::vector<RawGroup> groups;
  PageInfo page_info;
  static const strict::Record<GroupListEnvelope>& record();
};

// The name search: no paging block.
struct GroupSearchEnvelope {
  std::vector<RawGroup> groups;
  static const strict::Record<GroupSearchEnvelope>& record();
};

struct RawMember {
  std::string email;
  std::string name;
  std::optional<std::string> contact_email;
  std::string login_id;
  bool is_admin = false;
  std::string role;
  static const strict::Record<RawMember>& record();
};

struct GroupMember {
  std::string email;
  std::string name;
  std::optional<std::string> contact_email;
  std::string login_id;
  bool is_admin = false;
  GroupRole role = GroupRole::member;
};

// The role read as a GroupRole, or its `unknownServerData`.
Result<GroupMember> to_group_member(RawMember raw);
// Every member in order; the first unknown role fails the whole list.
Result<std::vector<GroupMember>> to_group_members(std::vector<RawMember> raw);

// One page of a group's members. Current servers send page_info and no
// total_count; null counts as absent for both.
struct MemberEnvelope {
  std::int64_t group_id = 0;
  std::string group_name;
  std::vector<RawMember> members;
  std::optional<std::uint64_t> total_count;
  std::optional<PageInfo> page_info;
  static const strict::Record<MemberEnvelope>& record();
};

struct RawFailedAdd {
  std::string email;
  std::string error_msg;
  static const strict::Record<RawFailedAdd>& record();
};

struct BulkEnvelope {
  std::vector<RawMember> success;
  std::vector<RawFailedAdd> failed;
  static const strict::Record<BulkEnvelope>& record();
};

struct AddMembersOutcome {
  std::vector<GroupMember> success;
  std::vector<RawFailedAdd> failed;
};

// One library shared to a group. Servers name the sharer `shared_by_name`
// or, in some versions, `shared_by`; the first wins when both come.
struct RawGroupLibrary {
  std::string repo_id;
  std::string name;
  std::int64_t size = 0;
  std::optional<std::string> shared_by_name;
  std::string permission;
  bool encrypted = false;
  std::optional<std::string> shared_by;
  static const strict::Record<RawGroupLibrary>& record();
};

struct LibrariesEnvelope {
  std::vector<RawGroupLibrary> libraries;
  static const strict::Record<LibrariesEnvelope>& record();
};

struct GroupLibrary {
  std::string repo_id;
  std::string name;
  // Zero for a zero or negative size.
  std::uint64_t size = 0;
  std::string shared_by_name;
  SharePermission permission;
  bool encrypted = false;
};

// 401 `invalidCredentials`, 403 `adminRightsRevoked`, 404 `groupNotFound`,
// any other failing status `unexpectedResponse` ("HTTP {}: {}").
Result<std::string> check_group_read_response(Result<Reply> sent);
// As the read check, but a 400 is judged by its error_msg: "already a group"
// is `groupNameConflict`, "can only contain" `invalidGroupName`, any other
// text `unexpectedResponse`, each with the text as detail.
Result<std::string> check_group_write_response(Result<Reply> sent);

// POSTs one "email" pair per address, unchanged and in order (an empty list
// still sends the request). Refused addresses are data in `failed`.
Result<AddMembersOutcome> admin_add_group_members(const ApiClient& client, std::int64_t group_id,
                                                  const std::vector<std::string>& emails);
// `memberAddRejected` with the first refusal's error_msg, if any.
Status ensure_member_added(AddMembersOutcome outcome);
Status admin_remove_group_member(const ApiClient& client, std::int64_t group_id, std::string_view email);

Result<std::vector<GroupLibrary>> admin_list_group_libraries(const ApiClient& client, std::int64_t group_id);
Result<std::vector<GroupLibrary>> decode_group_libraries(std::string_view body);

}  // namespace tarvane::api
