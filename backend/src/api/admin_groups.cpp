/*
 * Carries out the group administration calls: a path is built, one request is sent, and the reply
 * passes a status check before its body is decoded. Bodies are read into raw records that mirror
 * the server's JSON; members and libraries are then converted into the types callers work with,
 * while groups are returned raw. Three ReplyCheck constants hold the status rules, and the write
 * checks share one judge that tells failures apart by the server's own error words. No state is
 * kept between calls.
 */
#include "api/admin_groups.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "core/encoding.hpp"
#include "core/logging.hpp"

namespace tarvane::api {
namespace {

constexpr std::string_view log_target = "tarvane_admin_lib::api::admin_groups";

// A text that may be absent but, when present, is not null.
std::expected<std::optional<std::string>, std::string> present_text(const strict::Value& value) {
  // Null is refused here like a number or an object, so this reader itself never yields an empty
  // optional.
  if (value.kind != strict::Value::Kind::string) {
    return std::unexpected("invalid type: " + strict::describe(value) + ", expected a string");
  }
  return value.text;
}

// The server also answers 404 for an unknown account (owner or member),
// which the group code cannot tell apart; its own words go to the log.
void log_account_not_found(long status, std::string_view body) {
  // Only the log is affected: the function returns nothing, and the caller goes on to judge the
  // 404 by its own rules.
  if (status != 404) return;
  const std::string text = error_msg_text(body);
  if (text.starts_with("User ")) log::warn(log_target, "a 404 egy fiókra vonatkozik", {{"error_msg", text}});
}

// Returns an error only for failures that the reply's words or a 400 status explain. An empty
// result leaves the status to the general rules of the ReplyCheck that called it.
std::optional<AppError> judge_group_write(long status, std::string_view body) {
  log_account_not_found(status, body);
  // The member the caller did not know to be the owner.
  if (status == 403 && error_msg_text(body).find(" is group owner, can not be removed.") != std::string::npos) {
    // This must be settled before the test for 400 below, which would send each 403 on to the
    // general rule and report it as adminRightsRevoked.
    return AppError::plain(ErrorCode::lastOwnerRemoval);
  }
  // From here on only a 400 is judged. A 403 without the owner sentence, or a 404, leaves with no
  // answer and gets the check's not_permitted or not_found error.
  if (status != 400) return std::nullopt;
  std::string text = error_msg_text(body);
  // The causes of a 400 are told apart by fragments of the server's message, compared with case.
  // "There is already a group with that name" becomes groupNameConflict; a wording that holds
  // neither fragment falls through to the last return.
  if (text.find("already a group") != std::string::npos) {
    return AppError::with_text(ErrorCode::groupNameConflict, std::move(text));
  }
  if (text.find("can only contain") != std::string::npos) {
    return AppError::with_text(ErrorCode::invalidGroupName, std::move(text));
  }
  // A 400 therefore always gets its answer here, and an unrecognised message still reaches the
  // caller as detail.
  return AppError::with_text(ErrorCode::unexpectedResponse, std::move(text));
}

// A sharer named under either key, a size below zero read as zero.
std::vector<GroupLibrary> group_libraries_from(LibrariesEnvelope envelope) {
  // The envelope was taken by value, so the loop can move the texts out of its entries instead of
  // copying them.
  std::vector<GroupLibrary> libraries;
  libraries.reserve(envelope.libraries.size());
  for (RawGroupLibrary& raw : envelope.libraries) {
    // The fallback depends on presence, not on content: "A" and "B" give "A", a missing first name
    // gives "B", both missing give "", and an empty but present shared_by_name still wins. The
    // inner value_or is evaluated in either case and empties raw.shared_by, which is not read
    // again.
    std::string shared_by = std::move(raw.shared_by_name).value_or(std::move(raw.shared_by).value_or(""));
    // The sign is tested before the cast because -1 as an unsigned 64-bit number would be
    // 18446744073709551615, a huge library instead of an empty one.
    libraries.push_back(GroupLibrary{std::move(raw.repo_id), std::move(raw.name),
                                     raw.size > 0 ? static_cast<std::uint64_t>(raw.size) : 0, std::move(shared_by),
                                     SharePermission::from_text(raw.permission), raw.encrypted});
  }
  return libraries;
}

// Needs an envelope with total_count or page_info; the caller turns away a reply with neither
// before coming here.
bool has_next_page(const MemberEnvelope& envelope, std::size_t listed, std::uint32_t page, std::uint32_t per_page) {
  // page_info is dereferenced without a test, relying on that precondition.
  if (!envelope.total_count) return envelope.page_info->has_next_page;
  // With 60 members and 25 per page, page 2 gives 25 + 25 = 50, which is below 60, so more follow;
  // page 3 lists 10 and gives 50 + 10 = 60, so it is the last. Raising page 0 to 1 keeps the
  // unsigned subtraction from wrapping round, and the cast makes the product 64 bits wide.
  const std::uint64_t offset = static_cast<std::uint64_t>(std::max<std::uint32_t>(page, 1) - 1) * per_page;
  return offset + listed < *envelope.total_count;
}

}  // namespace

std::string group_path(std::int64_t group_id) { return std::string(groups_prefix) + std::to_string(group_id) + "/"; }

Result<std::string> group_member_path(std::int64_t group_id, std::string_view email) {
  // The address is checked before the path is put together, so a refused one ends the calling
  // operation before any request is sent.
  auto segment = account_path_segment(email);
  if (!segment) return fail(segment);
  return group_path(group_id) + "members/" + *segment + "/";
}

// Only the id is required, as the later calls address a group by it; the other keys may be missing
// and then leave the member's default.
const strict::Record<RawGroup>& RawGroup::record() {
  static const strict::Record<RawGroup> r{
      "RawGroup",
      {
          strict::field("id", &RawGroup::id),
          strict::optional_field("name", &RawGroup::name),
          strict::optional_field("owner", &RawGroup::owner),
          strict::optional_field("owner_name", &RawGroup::owner_name),
          strict::optional_field("created_at", &RawGroup::created_at, deserialize_optional_datetime),
      }};
  return r;
}

// page_info is required here, so a list reply without it is an error and does not pass for the
// last page.
const strict::Record<GroupListEnvelope>& GroupListEnvelope::record() {
  static const strict::Record<GroupListEnvelope> r{"ListEnvelope",
                                                   {
                                                       strict::optional_field("groups", &GroupListEnvelope::groups),
                                                       strict::field("page_info", &GroupListEnvelope::page_info),
                                                   }};
  return r;
}

const strict::Record<GroupSearchEnvelope>& GroupSearchEnvelope::record() {
  static const strict::Record<GroupSearchEnvelope> r{"SearchEnvelope",
                                                     {strict::optional_field("groups", &GroupSearchEnvelope::groups)}};
  return r;
}

// The role stays plain text at this stage. An unknown role therefore decodes without complaint and
// is refused only by to_group_member.
const strict::Record<RawMember>& RawMember::record() {
  static const strict::Record<RawMember> r{"RawMember",
                                           {
                                               strict::field("email", &RawMember::email),
                                               strict::optional_field("name", &RawMember::name),
                                               strict::optional_field("contact_email", &RawMember::contact_email),
                                               strict::optional_field("login_id", &RawMember::login_id),
                                               strict::optional_field("is_admin", &RawMember::is_admin),
                                               strict::field("role", &RawMember::role),
                                           }};
  return r;
}

// The role is parsed before anything is moved out of raw, so the failing path returns without
// having built a member.
Result<GroupMember> to_group_member(RawMember raw) {
  auto role = parse_group_role(raw.role);
  if (!role) return fail(role);
  return GroupMember{std::move(raw.email),    std::move(raw.name), std::move(raw.contact_email),
                     std::move(raw.login_id), raw.is_admin,        *role};
}

Result<std::vector<GroupMember>> to_group_members(std::vector<RawMember> raw) {
  std::vector<GroupMember> members;
  members.reserve(raw.size());
  for (RawMember& entry : raw) {
    auto member = to_group_member(std::move(entry));
    // Members converted so far are discarded with the local vector; the caller never sees a
    // partial list.
    if (!member) return fail(member);
    members.push_back(std::move(*member));
  }
  return members;
}

// total_count and page_info are each optional, because the real rule, that at least one must be
// present, spans two fields. admin_list_group_members applies it after decoding.
const strict::Record<MemberEnvelope>& MemberEnvelope::record() {
  static const strict::Record<MemberEnvelope> r{"MemberEnvelope",
                                                {
                                                    strict::field("group_id", &MemberEnvelope::group_id),
                                                    strict::optional_field("group_name", &MemberEnvelope::group_name),
                                                    strict::optional_field("members", &MemberEnvelope::members),
                                                    strict::optional_field("total_count", &MemberEnvelope::total_count),
                                                    strict::optional_field("page_info", &MemberEnvelope::page_info),
                                                }};
  return r;
}

const strict::Record<RawFailedAdd>& RawFailedAdd::record() {
  static const strict::Record<RawFailedAdd> r{"RawFailedAdd",
                                              {
                                                  strict::optional_field("email", &RawFailedAdd::email),
                                                  strict::optional_field("error_msg", &RawFailedAdd::error_msg),
                                              }};
  return r;
}

// With both keys optional, a reply that leaves out "failed" gives an empty list, which
// ensure_member_added takes as no refusal.
const strict::Record<BulkEnvelope>& BulkEnvelope::record() {
  static const strict::Record<BulkEnvelope> r{"BulkEnvelope",
                                              {
                                                  strict::optional_field("success", &BulkEnvelope::success),
                                                  strict::optional_field("failed", &BulkEnvelope::failed),
                                              }};
  return r;
}

// The size is signed here so that a negative number can be read at all; group_libraries_from
// brings it to zero. The two sharer keys stay apart as optionals because the choice between them
// depends on which one came.
const strict::Record<RawGroupLibrary>& RawGroupLibrary::record() {
  static const strict::Record<RawGroupLibrary> r{
      "RawLibrary",
      {
          strict::optional_field("repo_id", &RawGroupLibrary::repo_id),
          strict::optional_field("name", &RawGroupLibrary::name),
          strict::optional_field("size", &RawGroupLibrary::size),
          strict::optional_field("shared_by_name", &RawGroupLibrary::shared_by_name, present_text),
          strict::field("permission", &RawGroupLibrary::permission),
          strict::optional_field("encrypted", &RawGroupLibrary::encrypted),
          strict::optional_field("shared_by", &RawGroupLibrary::shared_by, present_text),
      }};
  return r;
}

const strict::Record<LibrariesEnvelope>& LibrariesEnvelope::record() {
  static const strict::Record<LibrariesEnvelope> r{
      "LibrariesEnvelope", {strict::optional_field("libraries", &LibrariesEnvelope::libraries)}};
  return r;
}

const ReplyCheck group_read_check{.not_permitted = ErrorCode::adminRightsRevoked,
                                  .not_found = AppError::plain(ErrorCode::groupNotFound),
                                  .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
                                    // Logging is the only effect: the empty result leaves a 404
                                    // about an account as groupNotFound.
                                    log_account_not_found(status, body);
                                    return std::nullopt;
                                  }};

const ReplyCheck group_write_check{.not_permitted = ErrorCode::adminRightsRevoked,
                                   .not_found = AppError::plain(ErrorCode::groupNotFound),
                                   .known_failure = judge_group_write};

const ReplyCheck group_account_write_check{
    .not_permitted = ErrorCode::adminRightsRevoked,
    .not_found = AppError::plain(ErrorCode::groupNotFound),
    .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
      // This test has to come before judge_group_write, which would merely log such a 404 and
      // leave it to become groupNotFound. A 404 saying "User x not found" ends here as
      // userNotFound, without the log entry; one saying "Group 7 not found" goes on.
      if (status == 404 && error_msg_text(body).starts_with("User ")) return AppError::plain(ErrorCode::userNotFound);
      return judge_group_write(status, body);
    }};

Result<GroupListEnvelope> admin_list_groups(const ApiClient& client, std::uint32_t page, std::uint32_t per_page) {
  const std::string path = fmt::format("{}?page={}&per_page={}", groups_prefix, page, per_page);
  return decode_checked<GroupListEnvelope>(get(client, path), group_read_check);
}

Result<std::vector<RawGroup>> admin_search_groups(const ApiClient& client, std::string_view query) {
  // The query is encoded because a raw "&", as in "R&D", would end the value and begin another
  // parameter.
  const std::string path = std::string(groups_prefix) + "?name=" + encode_query_value(query);
  auto envelope = decode_checked<GroupSearchEnvelope>(get(client, path), group_read_check);
  if (!envelope) return fail(envelope);
  return std::move(envelope->groups);
}

Result<RawGroup> admin_create_group(const ApiClient& client, std::string_view name, std::string_view owner) {
  const Form form = {{"group_name", std::string(name)}, {"group_owner", std::string(owner)}};
  return decode_checked<RawGroup>(post_form(client, groups_prefix, form), group_account_write_check);
}

Result<RawGroup> admin_rename_group(const ApiClient& client, std::int64_t group_id, std::string_view name) {
  const Form form = {{"name", std::string(name)}};
  return decode_checked<RawGroup>(put_form(client, group_path(group_id), form), group_write_check);
}

// The same PUT on the same path as a rename; the form key "new_owner" instead of "name" makes it a
// transfer. The check differs as well, since an unknown new owner is a failure of the account and
// not of the group.
Result<RawGroup> admin_transfer_group(const ApiClient& client, std::int64_t group_id, std::string_view new_owner) {
  const Form form = {{"new_owner", std::string(new_owner)}};
  return decode_checked<RawGroup>(put_form(client, group_path(group_id), form), group_account_write_check);
}

Status admin_delete_group(const ApiClient& client, std::int64_t group_id) {
  return check_done(delete_request(client, group_path(group_id)), group_write_check);
}

Result<GroupMemberPage> admin_list_group_members(const ApiClient& client, std::int64_t group_id, std::uint32_t page,
                                                 std::uint32_t per_page) {
  const std::string path = fmt::format("{}members/?page={}&per_page={}", group_path(group_id), page, per_page);
  auto envelope = decode_checked<MemberEnvelope>(get(client, path), group_read_check);
  if (!envelope) return fail(envelope);
  // Only the member list is moved out; the group's id, name and paging fields are still read from
  // the envelope below.
  auto members = to_group_members(std::move(envelope->members));
  if (!members) return fail(members);
  // This must come before has_next_page, which reads page_info untested when total_count is
  // absent.
  if (!envelope->total_count && !envelope->page_info)
    return fail(ErrorCode::unknownServerData, "total_count, page_info");
  // The count is taken from the converted list, since the envelope's own list has been moved from.
  // Conversion keeps one member per entry, so the number is the same.
  const bool has_next = has_next_page(*envelope, members->size(), page, per_page);
  return GroupMemberPage{.group_id = envelope->group_id,
                         .group_name = std::move(envelope->group_name),
                         .members = std::move(*members),
                         .has_next = has_next,
                         .total_count = envelope->total_count};
}

Result<AddMembersOutcome> admin_add_group_members(const ApiClient& client, std::int64_t group_id,
                                                  const std::vector<std::string>& emails) {
  Form form;
  form.reserve(emails.size());
  // The form is a sequence of pairs, so the key "email" can repeat: two addresses give two pairs,
  // and a duplicate address is sent twice.
  for (const std::string& email : emails) form.emplace_back("email", email);
  auto envelope =
      decode_checked<BulkEnvelope>(post_form(client, group_path(group_id) + "members/", form), group_write_check);
  if (!envelope) return fail(envelope);
  auto success = to_group_members(std::move(envelope->success));
  // The server has already handled the request by now. An unknown role in its answer fails the
  // call, so this error does not mean that nobody was added.
  if (!success) return fail(success);
  return AddMembersOutcome{std::move(*success), std::move(envelope->failed)};
}

// Turns the outcome of an add into a plain success or failure, for callers to whom any refusal is
// an error. The success list is not consulted.
Status ensure_member_added(AddMembersOutcome outcome) {
  if (outcome.failed.empty()) return {};
  // front() is valid because the empty case has returned above. With several refusals only the
  // first one's text is reported, and its address is not included.
  return fail(ErrorCode::memberAddRejected, std::move(outcome.failed.front().error_msg));
}

Status admin_remove_group_member(const ApiClient& client, std::int64_t group_id, std::string_view email) {
  auto path = group_member_path(group_id, email);
  if (!path) return fail(path);
  // This uses the plain write check, so a 404 that names an account is logged and reported as
  // groupNotFound, while removing the owner comes back as lastOwnerRemoval.
  return check_done(delete_request(client, *path), group_write_check);
}

Result<GroupMember> admin_set_group_member_admin(const ApiClient& client, std::int64_t group_id, std::string_view email,
                                                 bool is_admin) {
  auto path = group_member_path(group_id, email);
  if (!path) return fail(path);
  const Form form = {{"is_admin", is_admin ? "true" : "false"}};
  // The reply can fail in two stages: here for its status or the shape of its body, and in
  // to_group_member below for a role that is not known.
  auto raw = decode_checked<RawMember>(put_form(client, *path, form), group_account_write_check);
  if (!raw) return fail(raw);
  return to_group_member(std::move(*raw));
}

Result<std::vector<GroupLibrary>> admin_list_group_libraries(const ApiClient& client, std::int64_t group_id) {
  auto envelope = decode_checked<LibrariesEnvelope>(get(client, group_path(group_id) + "libraries/"), group_read_check);
  if (!envelope) return fail(envelope);
  return group_libraries_from(std::move(*envelope));
}

// Reads a body in the same way as admin_list_group_libraries, but without a request or a status
// check, so the caller must have judged the status beforehand.
Result<std::vector<GroupLibrary>> decode_group_libraries(std::string_view body) {
  auto envelope = decode_reply<LibrariesEnvelope>(body);
  if (!envelope) return fail(envelope);
  return group_libraries_from(std::move(*envelope));
}

}  // namespace tarvane::api
