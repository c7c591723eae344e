#include "commands/users.hpp"

#include <fmt/format.h>

#include "api/request.hpp"
#include "core/datetime.hpp"
#include "core/encoding.hpp"
#include "core/identity.hpp"

namespace tarvane {
namespace {

// The search is read in pages so that no match is dropped; the cap bounds
// the requests one search may make.
constexpr std::uint32_t search_page_size = 100;
constexpr std::uint32_t search_page_limit = 50;

struct ListEnvelope {
  std::vector<api::RawUser> data;
  std::uint64_t total_count = 0;

  static const strict::Record<ListEnvelope>& record() {
    static const strict::Record<ListEnvelope> r{"ListEnvelope",
                                                {
                                                    strict::field("data", &ListEnvelope::data),
                                                    strict::optional_field("total_count", &ListEnvelope::total_count),
                                                }};
    return r;
  }
};

struct SearchEnvelope {
  std::vector<api::RawUser> user_list;

  static const strict::Record<SearchEnvelope>& record() {
    static const strict::Record<SearchEnvelope> r{"SearchEnvelope",
                                                  {strict::field("user_list", &SearchEnvelope::user_list)}};
    return r;
  }
};

struct ResetPasswordBody {
  std::optional<std::string> new_password;
  std::optional<std::string> passwd;
  std::optional<std::string> reset_tip;

  static const strict::Record<ResetPasswordBody>& record() {
    static const strict::Record<ResetPasswordBody> r{
        "ResetPasswordBody",
        {
            strict::optional_field("new_password", &ResetPasswordBody::new_password),
            strict::optional_field("passwd", &ResetPasswordBody::passwd),
            strict::optional_field("reset_tip", &ResetPasswordBody::reset_tip),
        }};
    return r;
  }
};

bool too_large(std::optional<std::uint64_t> megabytes) { return megabytes && *megabytes > max_quota_mb; }

// The page's rows as accounts. A page may carry one row more than was asked
// for (the first of the next page); only `limit` are kept so that no account
// shows twice.
void append_users(Json& out, std::vector<api::RawUser>& rows, std::size_t limit) {
  if (rows.size() > limit) rows.resize(limit);
  for (api::RawUser& row : rows) out.push_back(to_user_dto(api::user_from_raw(std::move(row))));
}

// The trimmed address in its path: blank is emptyUsername.
Result<std::string> account_path(std::string_view email, std::string_view tail = "") {
  auto trimmed = require_identifier(email);
  if (!trimmed) return fail(trimmed);
  return api::user_path(*trimmed, tail);
}

Result<std::string> check_create_user_response(Result<api::Reply> sent) {
  return api::check_reply(std::move(sent),
                          {.not_permitted = ErrorCode::userManagementNotPermitted,
                           .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
                             if (status == 400 && body.find("already exists") != std::string_view::npos) {
                               return AppError::plain(ErrorCode::userAlreadyExists);
                             }
                             return std::nullopt;
                           }});
}

Result<std::string> check_set_password_response(Result<api::Reply> sent) {
  return api::check_reply(std::move(sent),
                          {.not_permitted = ErrorCode::userManagementNotPermitted,
                           .not_found = AppError::plain(ErrorCode::userNotFound),
                           .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
                             if (status != 400) return std::nullopt;
                             return AppError::with_text(ErrorCode::weakPassword, api::error_msg_text(body));
                           }});
}

Result<Json> decode_reset_password(std::string_view body) {
  auto reply = api::decode_reply<ResetPasswordBody>(body);
  if (!reply) return fail(reply);
  for (const auto* password : {&reply->new_password, &reply->passwd}) {
    if (*password && !(*password)->empty()) return Json{{"kind", "newPassword"}, {"password", **password}};
  }
  if (reply->reset_tip && !reply->reset_tip->empty()) return Json{{"kind", "emailedLink"}, {"tip", *reply->reset_tip}};
  return fail(ErrorCode::passwordNotReturned);
}

}  // namespace

Json to_user_dto(const api::User& user) {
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

Result<Json> list_users(AppState& state, std::uint32_t page, std::uint32_t per_page) {
  auto client = active_client(state);
  if (!client) return fail(client);
  const std::string path = fmt::format("{}?page={}&per_page={}", api::users_root, page, per_page);
  auto body = api::check_users_response(api::get(*client, path), std::nullopt);
  if (!body) return fail(body);
  auto envelope = api::decode_reply<ListEnvelope>(*body);
  if (!envelope) return fail(envelope);
  Json users = Json::array();
  append_users(users, envelope->data, per_page);
  return Json{
      {"users", std::move(users)}, {"totalCount", envelope->total_count}, {"page", page}, {"perPage", per_page}};
}

Result<Json> search_users(AppState& state, const std::string& query) {
  auto client = active_client(state);
  if (!client) return fail(client);
  Json users = Json::array();
  // The server refuses a blank query, and a blank matches nobody anyway.
  if (trim_white_space(query).empty()) return users;
  const std::string prefix = "api/v2.1/admin/search-user/?query=" + encode_query_value(query);
  for (std::uint32_t page = 1; page <= search_page_limit; ++page) {
    const std::string path = fmt::format("{}&page={}&per_page={}", prefix, page, search_page_size);
    auto body = api::check_users_response(api::get(*client, path), std::nullopt);
    if (!body) return fail(body);
    auto envelope = api::decode_reply<SearchEnvelope>(*body);
    if (!envelope) return fail(envelope);
    const bool last_page = envelope->user_list.size() < search_page_size;
    append_users(users, envelope->user_list, search_page_size);
    if (last_page) break;
  }
  return users;
}

Result<Json> create_user(AppState& state, const NewUserInput& input) {
  auto email = validate_email(input.email);
  if (!email) return fail(email);
  if (too_large(input.quota_total_mb)) return fail(ErrorCode::invalidQuota);
  auto client = active_client(state);
  if (!client) return fail(client);
  Form form{
      {"email", *email}, {"password", input.password}, {"is_staff", std::string(api::form_boolean(input.is_staff))}};
  if (input.name) form.emplace_back("name", *input.name);
  if (input.quota_total_mb) form.emplace_back("quota_total", std::to_string(*input.quota_total_mb));
  auto body = check_create_user_response(api::post_form(*client, api::users_root, form));
  if (!body) return fail(body);
  auto user = api::decode_user(*body);
  if (!user) return fail(user);
  return to_user_dto(*user);
}

Result<Json> update_user(AppState& state, const std::string& email, const api::UserUpdateInput& input) {
  auto trimmed = require_identifier(email);
  if (!trimmed) return fail(trimmed);
  if (const auto* megabytes = input.quota_total_mb ? std::get_if<std::uint64_t>(&*input.quota_total_mb) : nullptr;
      megabytes && too_large(*megabytes)) {
    return fail(ErrorCode::invalidQuota);
  }
  // The path is checked here too, so a refused address never needs a session.
  if (auto path = api::user_path(*trimmed); !path) return fail(path);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto user = api::admin_update_user(*client, *trimmed, input);
  if (!user) return fail(user);
  return to_user_dto(*user);
}

Result<Json> delete_user(AppState& state, const std::string& email) {
  auto path = account_path(email);
  if (!path) return fail(path);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto body = api::check_users_response(api::delete_request(*client, *path), AppError::plain(ErrorCode::userNotFound));
  if (!body) return fail(body);
  return Json(nullptr);
}

Result<Json> reset_user_password(AppState& state, const std::string& email) {
  auto path = account_path(email, "reset-password/");
  if (!path) return fail(path);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto body = api::check_users_response(api::put_form(*client, *path, {}), AppError::plain(ErrorCode::userNotFound));
  if (!body) return fail(body);
  return decode_reset_password(*body);
}

Result<Json> set_user_password(AppState& state, const std::string& email, const std::string& password) {
  auto path = account_path(email);
  if (!path) return fail(path);
  auto client = active_client(state);
  if (!client) return fail(client);
  auto body = check_set_password_response(api::put_form(*client, *path, {{"password", password}}));
  if (!body) return fail(body);
  return Json(nullptr);
}

void register_user_commands(CommandTable& table) {
  table.add("list_users", list_users, arg::Count{"page"}, arg::Count{"perPage"});
  table.add("search_users", search_users, arg::Text{"query"});
  table.add("create_user", create_user, arg::Record<NewUserInput>{"input"});
  table.add("update_user", update_user, arg::Text{"email"}, arg::Record<api::UserUpdateInput>{"input"});
  table.add("delete_user", delete_user, arg::Text{"email"});
  table.add("reset_user_password", reset_user_password, arg::Text{"email"});
  table.add("set_user_password", set_user_password, arg::Text{"email"}, arg::Text{"password"});
}

}  // namespace tarvane
