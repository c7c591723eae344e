#include "api/admin_groups.hpp"

#include "core/encoding.hpp"
#include "core/logging.hpp"

namespace tarvane::api {
namespace {

constexpr std::string_view log_target = "tarvane_admin_lib::api::admin_groups";

// A text that may be absent but, when present, is not null.
std::expected<std::optional<std::string>, std::string> present_text(const strict::Value& value) {
  if (value.kind != strict::Value::Kind::string) {
    return std::unexpected("invalid type: " + strict::describe(value) + ", expected a string");
  }
  return value.text;
}

// The two checks share everything but the judgement of a 400.
Result<std::string> check_group_response(Result<Reply> sent, bool write) {
  if (sent && sent->status == 404) {
    // The server also answers 404 for an unknown account (owner or member),
    // which the group code cannot tell apart; its own words go to the log.
    const std::string text = error_msg_text(sent->body);
    if (text.starts_with("User ")) log::warn(log_target, "a 404 egy fiókra vonatkozik", {{"error_msg", text}});
  }
  ReplyCheck check{.not_permitted = ErrorCode::adminRightsRevoked, .not_found = AppError::plain(ErrorCode::groupNotFound)};
  if (write) {
    check.known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
      if (status != 400) return std::nullopt;
      std::string text = error_msg_text(body);
      if (text.find("already a group") != std::string::npos) {
        return AppError::with_text(ErrorCode::groupNameConflict, std::move(text));
      }
      if (text.find("can only contain") != std::string::npos) {
        return AppError::with_text(ErrorCode::invalidGroupName, std::move(text));
      }
      return AppError::with_text(ErrorCode::unexpectedResponse, std::move(text));
    };
  }
  return check_reply(std::move(sent), check);
}

}  // namespace

std::string group_path(std::int64_t group_id) {
  return std::string(groups_prefix) + std::to_string(group_id) + "/";
}

Result<std::string> group_member_path(std::int64_t group_id, std::string_view email) {
  auto segment = account_path_segment(email);
  if (!segment) return fail(segment);
  return group_path(group_id) + "members/" + *segment + "/";
}

const strict::Record<RawGroup>& RawGroup::record() {
  static const strict::Record<RawGroup> r{"RawGroup",
                                          {
                                              strict::field("id", &RawGroup::id),
                                              strict::optional_field("name", &RawGroup::name),
                                              strict::optional_field("owner", &RawGroup::owner),
                                              strict::optional_field("owner_name", &RawGroup::owner_name),
                                              strict::optional_field("created_at", &RawGroup::created_at,
                                                                     deserialize_optional_datetime),
                                          }};
  return r;
}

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

Result<GroupMember> to_group_member(RawMember raw) {
  auto role = parse_group_role(raw.role);
  if (!role) return fail(role);
  return GroupMember{std::move(raw.email), std::move(raw.name), std::move(raw.contact_email),
                     std::move(raw.login_id), raw.is_admin, *role};
}

Result<std::vector<GroupMember>> to_group_members(std::vector<RawMember> raw) {
  std::vector<GroupMember> members;
  members.reserve(raw.size());
  for (RawMember& entry : raw) {
    auto member = to_group_member(std::move(entry));
    if (!member) return fail(member);
    members.push_back(std::move(*member));
  }
  return members;
}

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

const strict::Record<BulkEnvelope>& BulkEnvelope::record() {
  static const strict::Record<BulkEnvelope> r{"BulkEnvelope",
                                              {
                                                  strict::optional_field("success", &BulkEnvelope::success),
                                                  strict::optional_field("failed", &BulkEnvelope::failed),
                                              }};
  return r;
}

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
  static const strict::Record<LibrariesEnvelope> r{"LibrariesEnvelope",
                                                   {strict::optional_field("libraries", &LibrariesEnvelope::libraries)}};
  return r;
}

Result<std::string> check_group_read_response(Result<Reply> sent) { return check_group_response(std::move(sent), false); }

Result<std::string> check_group_write_response(Result<Reply> sent) { return check_group_response(std::move(sent), true); }

Result<AddMembersOutcome> admin_add_group_members(const ApiClient& client, std::int64_t group_id,
                                                  const std::vector<std::string>& emails) {
  Form form;
  form.reserve(emails.size());
  for (const std::string& email : emails) form.emplace_back("email", email);
  auto body = check_group_write_response(post_form(client, group_path(group_id) + "members/", form));
  if (!body) return fail(body);
  auto envelope = decode_reply<BulkEnvelope>(*body);
  if (!envelope) return fail(envelope);
  auto success = to_group_members(std::move(envelope->success));
  if (!success) return fail(success);
  return AddMembersOutcome{std::move(*success), std::move(envelope->failed)};
}

Status ensure_member_added(AddMembersOutcome outcome) {
  if (outcome.failed.empty()) return {};
  return fail(ErrorCode::memberAddRejected, std::move(outcome.failed.front().error_msg));
}

Status admin_remove_group_member(const ApiClient& client, std::int64_t group_id, std::string_view email) {
  auto path = group_member_path(group_id, email);
  if (!path) return fail(path);
  auto body = check_group_write_response(delete_request(client, *path));
  if (!body) return fail(body);
  return {};
}

Result<std::vector<GroupLibrary>> admin_list_group_libraries(const ApiClient& client, std::int64_t group_id) {
  auto body = check_group_read_response(get(client, group_path(group_id) + "libraries/"));
  if (!body) return fail(body);
  return decode_group_libraries(*body);
}

Result<std::vector<GroupLibrary>> decode_group_libraries(std::string_view body) {
  auto envelope = decode_reply<LibrariesEnvelope>(body);
  if (!envelope) return fail(envelope);
  std::vector<GroupLibrary> libraries;
  libraries.reserve(envelope->libraries.size());
  for (RawGroupLibrary& raw : envelope->libraries) {
    std::string shared_by = std::move(raw.shared_by_name).value_or(std::move(raw.shared_by).value_or(""));
    libraries.push_back(GroupLibrary{std::move(raw.repo_id), std::move(raw.name),
                                     raw.size > 0 ? static_cast<std::uint64_t>(raw.size) : 0, std::move(shared_by),
                                     SharePermission::from_text(raw.permission), raw.encrypted});
  }
  return libraries;
}

}  // namespace tarvane::api
