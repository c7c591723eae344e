#pragma once
// The groups area of the administration API: its paths, the records the
// server sends for groups, members and group libraries, its two reply checks,
// and one call per endpoint (groups, members, group libraries).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "api/request.hpp"
#include "core/datetime.hpp"
#include "core/group_role.hpp"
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

// A page of a group's members. `has_next`: when total_count came, whether
// this page ends short of it (page 0 counts as page 1); otherwise the
// server's has_next_page.
struct GroupMemberPage {
  std::int64_t group_id = 0;
  std::string group_name;
  std::vector<GroupMember> members;
  bool has_next = false;
  // The reply's total_count; none when it had none.
  std::optional<std::uint64_t> total_count;
};

// 401 `invalidCredentials`, 403 `adminRightsRevoked`, 404 `groupNotFound`,
// any other failing status `unexpectedResponse` ("HTTP {}: {}").
extern const ReplyCheck group_read_check;
// As the read check, but a 400 is judged by its error_msg: "already a group"
// is `groupNameConflict`, "can only contain" `invalidGroupName`, any other
// text `unexpectedResponse`, each with the text as detail; a 403 that says
// the member "is group owner, can not be removed." is `lastOwnerRemoval`.
extern const ReplyCheck group_write_check;
// The writes that name an account (the owner of a new group, a new owner, a
// member's administrator flag): a 404 whose error_msg begins with "User " is
// `userNotFound`, not a group gone; otherwise as the write check.
extern const ReplyCheck group_account_write_check;

Result<GroupListEnvelope> admin_list_groups(const ApiClient& client, std::uint32_t page, std::uint32_t per_page);
// The name search; the query goes out as given, blank included.
Result<std::vector<RawGroup>> admin_search_groups(const ApiClient& client, std::string_view query);
// `name` and `owner` are used as given: the callers check them.
Result<RawGroup> admin_create_group(const ApiClient& client, std::string_view name, std::string_view owner);
Result<RawGroup> admin_rename_group(const ApiClient& client, std::int64_t group_id, std::string_view name);
Result<RawGroup> admin_transfer_group(const ApiClient& client, std::int64_t group_id, std::string_view new_owner);
Status admin_delete_group(const ApiClient& client, std::int64_t group_id);

// A reply with neither total_count nor page_info is `unknownServerData`
// ("total_count, page_info").
Result<GroupMemberPage> admin_list_group_members(const ApiClient& client, std::int64_t group_id, std::uint32_t page,
                                                 std::uint32_t per_page);
// POSTs one "email" pair per address, unchanged and in order (an empty list
// still sends the request). Refused addresses are data in `failed`.
Result<AddMembersOutcome> admin_add_group_members(const ApiClient& client, std::int64_t group_id,
                                                  const std::vector<std::string>& emails);
// `memberAddRejected` with the first refusal's error_msg, if any.
Status ensure_member_added(AddMembersOutcome outcome);
Status admin_remove_group_member(const ApiClient& client, std::int64_t group_id, std::string_view email);
// The member as the server now has it.
Result<GroupMember> admin_set_group_member_admin(const ApiClient& client, std::int64_t group_id, std::string_view email,
                                                 bool is_admin);

Result<std::vector<GroupLibrary>> admin_list_group_libraries(const ApiClient& client, std::int64_t group_id);
Result<std::vector<GroupLibrary>> decode_group_libraries(std::string_view body);

}  // namespace tarvane::api
