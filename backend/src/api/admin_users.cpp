#include "api/admin_users.hpp"

#include <limits>

#include "core/encoding.hpp"

namespace tarvane::api {
namespace {

struct RawUserGroup {
  std::int64_t id = 0;
  std::string name;
  std::string owner_email;
  std::string owner_name;
  std::optional<Instant> created_at;
  std::string role;

  static const strict::Record<RawUserGroup>& record() {
    static const strict::Record<RawUserGroup> r{
        "RawUserGroup",
        {
            strict::field("id", &RawUserGroup::id),
            strict::optional_field("name", &RawUserGroup::name),
            strict::field("owner_email", &RawUserGroup::owner_email),
            strict::optional_field("owner_name", &RawUserGroup::owner_name),
            strict::optional_field("created_at", &RawUserGroup::created_at, deserialize_optional_datetime),
            strict::field("role", &RawUserGroup::role),
        }};
    return r;
  }
};

struct UserGroupsEnvelope {
  std::vector<RawUserGroup> group_list;

  static const strict::Record<UserGroupsEnvelope>& record() {
    static const strict::Record<UserGroupsEnvelope> r{
        "UserGroupsEnvelope", {strict::optional_field("group_list", &UserGroupsEnvelope::group_list)}};
    return r;
  }
};

struct BeSharedEnvelope {
  std::vector<RawBeSharedRepo> repo_list;

  static const strict::Record<BeSharedEnvelope>& record() {
    static const strict::Record<BeSharedEnvelope> r{"BeSharedEnvelope",
                                                    {strict::field("repo_list", &BeSharedEnvelope::repo_list)}};
    return r;
  }
};

}  // namespace

const strict::Record<RawUser>& RawUser::record() {
  static const strict::Record<RawUser> r{
      "RawUser",
      {
          strict::field("email", &RawUser::email),
          strict::optional_field("name", &RawUser::name),
          strict::optional_field("contact_email", &RawUser::contact_email),
          strict::optional_field("login_id", &RawUser::login_id),
          strict::optional_field("is_staff", &RawUser::is_staff, read_bool_or_int),
          strict::optional_field("is_active", &RawUser::is_active, read_bool_or_int),
          strict::optional_field("quota_usage", &RawUser::quota_usage),
          strict::optional_field("quota_total", &RawUser::quota_total),
          strict::optional_field("role", &RawUser::role),
          strict::optional_field("create_time", &RawUser::create_time, deserialize_optional_datetime),
          strict::optional_field("last_login", &RawUser::last_login, deserialize_optional_datetime),
          strict::optional_field("last_access_time", &RawUser::last_access_time, deserialize_optional_datetime),
      }};
  return r;
}

const strict::Record<RawBeSharedRepo>& RawBeSharedRepo::record() {
  static const strict::Record<RawBeSharedRepo> r{"RawBeSharedRepo",
                                                 {
                                                     strict::optional_field("id", &RawBeSharedRepo::id),
                                                     strict::optional_field("name", &RawBeSharedRepo::name),
                                                     strict::optional_field("owner_name", &RawBeSharedRepo::owner_name),
                                                 }};
  return r;
}

std::expected<bool, std::string> read_bool_or_int(const strict::Value& value) {
  using Kind = strict::Value::Kind;
  if (value.kind == Kind::boolean) return value.boolean;
  constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (value.kind == Kind::unsigned_integer && value.unsigned_integer <= largest) {
    if (value.unsigned_integer <= 1) return value.unsigned_integer == 1;
    return std::unexpected("logikai mezo varhato, 0 vagy 1 helyett: " + std::to_string(value.unsigned_integer));
  }
  if (value.kind == Kind::negative_integer) {
    return std::unexpected("logikai mezo varhato, 0 vagy 1 helyett: " + std::to_string(value.negative_integer));
  }
  return std::unexpected("data did not match any variant of untagged enum BoolOrInt");
}

User user_from_raw(RawUser raw) {
  return User{
      .email = std::move(raw.email),
      .name = std::move(raw.name),
      .contact_email = std::move(raw.contact_email),
      .login_id = std::move(raw.login_id),
      .is_staff = raw.is_staff,
      .is_active = raw.is_active,
      .quota_usage = raw.quota_usage > 0 ? static_cast<std::uint64_t>(raw.quota_usage) : 0,
      .quota_total = raw.quota_total >= 0 ? std::optional(static_cast<std::uint64_t>(raw.quota_total)) : std::nullopt,
      .role = std::move(raw.role),
      .create_time = raw.create_time,
      .last_login = raw.last_login,
      .last_access_time = raw.last_access_time};
}

Result<std::string> check_users_response(Result<Reply> sent, std::optional<AppError> not_found) {
  return check_reply(std::move(sent),
                     {.not_permitted = ErrorCode::userManagementNotPermitted, .not_found = std::move(not_found)});
}

Result<User> decode_user(std::string_view body) {
  auto raw = decode_reply<RawUser>(body);
  if (!raw) return fail(raw);
  return user_from_raw(std::move(*raw));
}

Result<std::string> user_path(std::string_view email, std::string_view tail) {
  auto segment = account_path_segment(email);
  if (!segment) return fail(segment);
  return std::string(users_root) + *segment + "/" + std::string(tail);
}

std::string_view form_boolean(bool value) { return value ? "True" : "False"; }

Form user_update_form(const UserUpdateInput& changes) {
  Form form;
  if (changes.name) form.emplace_back("name", *changes.name);
  if (changes.is_active) form.emplace_back("is_active", form_boolean(*changes.is_active));
  if (changes.quota_total_mb) {
    // The server refuses a negative quota; 0 removes the individual quota and
    // lets the default apply.
    const auto* megabytes = std::get_if<std::uint64_t>(&*changes.quota_total_mb);
    form.emplace_back("quota_total", std::to_string(megabytes ? *megabytes : 0));
  }
  if (changes.is_staff) form.emplace_back("is_staff", form_boolean(*changes.is_staff));
  return form;
}

Result<User> admin_update_user(const ApiClient& client, std::string_view email, const UserUpdateInput& changes) {
  auto path = user_path(email);
  if (!path) return fail(path);
  auto body = check_users_response(put_form(client, *path, user_update_form(changes)),
                                   AppError::plain(ErrorCode::userNotFound));
  if (!body) return fail(body);
  return decode_user(*body);
}

Result<std::vector<UserGroup>> admin_list_user_groups(const ApiClient& client, std::string_view email) {
  auto path = user_path(email, "groups/");
  if (!path) return fail(path);
  auto body = check_users_response(get(client, *path), AppError::plain(ErrorCode::userNotFound));
  if (!body) return fail(body);
  auto envelope = decode_reply<UserGroupsEnvelope>(*body);
  if (!envelope) return fail(envelope);
  std::vector<UserGroup> groups;
  groups.reserve(envelope->group_list.size());
  for (RawUserGroup& raw : envelope->group_list) {
    auto role = parse_group_role(raw.role);
    if (!role) return fail(role);
    groups.push_back(UserGroup{.id = raw.id,
                               .name = std::move(raw.name),
                               .owner_email = std::move(raw.owner_email),
                               .owner_name = std::move(raw.owner_name),
                               .created_at = raw.created_at,
                               .role = *role});
  }
  return groups;
}

Result<std::vector<RawBeSharedRepo>> admin_list_user_beshared(const ApiClient& client, std::string_view email) {
  auto path = user_path(email, "beshared-repos/");
  if (!path) return fail(path);
  auto body = check_users_response(get(client, *path), AppError::plain(ErrorCode::userNotFound));
  if (!body) return fail(body);
  auto envelope = decode_reply<BeSharedEnvelope>(*body);
  if (!envelope) return fail(envelope);
  return std::move(envelope->repo_list);
}

}  // namespace tarvane::api
