/*
 * Sends the account requests and turns the replies into checked values. A call on one account
 * first builds its path with user_path, so an address that cannot be a path segment fails before
 * anything is sent; the reply then passes one of the ReplyCheck tables and, where a record is
 * expected, is decoded. Raw accounts become User through user_from_raw, which settles the quota
 * signs. The search is the one call that sends several requests: it walks the pages, fetches the
 * id matches the paging left out and joins the parts without duplicates. A failure at any step is
 * returned without partial results.
 */
#include "api/admin_users.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <unordered_set>

#include "core/encoding.hpp"
#include "core/page_info.hpp"
#include "core/page_walk.hpp"

namespace tarvane::api {
namespace {

// `data` must be present, while a missing total leaves 0; a caller cannot tell that 0 from a count
// the server sent.
struct UserListEnvelope {
  std::vector<RawUser> data;
  std::uint64_t total_count = 0;

  static const strict::Record<UserListEnvelope>& record() {
    static const strict::Record<UserListEnvelope> r{
        "ListEnvelope",
        {
            strict::field("data", &UserListEnvelope::data),
            strict::optional_field("total_count", &UserListEnvelope::total_count),
        }};
    return r;
  }
};

// `page_info` is optional so that a server without the paging block can be told from one that
// announces no further page.
struct UserSearchEnvelope {
  std::vector<RawUser> user_list;
  std::optional<PageInfo> page_info;

  static const strict::Record<UserSearchEnvelope>& record() {
    static const strict::Record<UserSearchEnvelope> r{
        "SearchEnvelope",
        {
            strict::field("user_list", &UserSearchEnvelope::user_list),
            strict::optional_field("page_info", &UserSearchEnvelope::page_info),
        }};
    return r;
  }
};

// One page of the search, and whether the server announces another (a
// server without the paging block: whether the page came full).
struct SearchPage {
  std::vector<RawUser> rows;
  bool has_next = false;
};

// `prefix` must already hold the "?query=" part, as the paging parameters are appended with "&".
Result<SearchPage> read_search_page(const ApiClient& client, std::string_view prefix, std::uint32_t page,
                                    std::uint32_t per_page) {
  const std::string path = fmt::format("{}&page={}&per_page={}", prefix, page, per_page);
  auto envelope = decode_checked<UserSearchEnvelope>(get(client, path), user_list_check);
  if (!envelope) return fail(envelope);
  // Without the block, 100 rows of 100 announce another page and 99 do not. A last page that
  // happens to be full therefore costs one more request.
  const bool has_next =
      envelope->page_info ? envelope->page_info->has_next_page : envelope->user_list.size() >= per_page;
  return SearchPage{std::move(envelope->user_list), has_next};
}

// An account whose id holds the query, compared in lower case as the server
// compares them.
bool is_id_match(const RawUser& row, std::string_view lowered_query) {
  // Only the id is lowered here; the query must arrive lowered, which spares doing it again for
  // each row.
  return unicode_lower(row.email).find(lowered_query) != std::string::npos;
}

// The id matches from number `known` + 1 on that the page where they ran out
// left out: a page of one at index j answers the j-th id match while there
// is one. They are fewer than a page; once both lists have run out the
// server repeats its last row.
Result<std::vector<RawUser>> read_left_out_id_matches(const ApiClient& client, std::string_view prefix,
                                                      std::string_view lowered_query, std::uint32_t known) {
  std::vector<RawUser> left_out;
  // With 200 matches known and pages of 100, this asks for pages 201 to 300 of one row each. The
  // upper bound ends the loop even if the server never runs out.
  for (std::uint32_t index = known + 1; index <= known + walk_page_size; ++index) {
    auto found = read_search_page(client, prefix, index, 1);
    if (!found) return fail(found);
    // No row, or a row from the other list, means the id matches are used up.
    if (found->rows.empty() || !is_id_match(found->rows.front(), lowered_query)) break;
    // Two equal ids in a row are the server repeating its last row, not a new match.
    if (!left_out.empty() && left_out.back().email == found->rows.front().email) break;
    left_out.push_back(std::move(found->rows.front()));
  }
  return left_out;
}

// Each account once, where it first came.
std::vector<User> unique_users(std::vector<RawUser> rows) {
  std::vector<User> users;
  std::unordered_set<std::string> seen;
  for (RawUser& row : rows) {
    // insert() copies the id before the row is moved from, and its result tells whether the id is
    // new. Ids are compared exactly, so two spellings that differ in case count as two accounts.
    if (seen.insert(row.email).second) users.push_back(user_from_raw(std::move(row)));
  }
  return users;
}

// The three members are optional because servers differ in which one they send;
// password_reset_from decides which counts.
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

// A group before its role is checked: `role` stays text here, and admin_list_user_groups parses
// it. The id, the owner's address and the role are required, the others may be missing.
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

// A reply without `group_list` reads as an account in no groups.
struct UserGroupsEnvelope {
  std::vector<RawUserGroup> group_list;

  static const strict::Record<UserGroupsEnvelope>& record() {
    static const strict::Record<UserGroupsEnvelope> r{
        "UserGroupsEnvelope", {strict::optional_field("group_list", &UserGroupsEnvelope::group_list)}};
    return r;
  }
};

// Unlike the groups, the list itself is required here, so a reply without it is an error and not
// an empty result.
struct BeSharedEnvelope {
  std::vector<RawBeSharedRepo> repo_list;

  static const strict::Record<BeSharedEnvelope>& record() {
    static const strict::Record<BeSharedEnvelope> r{"BeSharedEnvelope",
                                                    {strict::field("repo_list", &BeSharedEnvelope::repo_list)}};
    return r;
  }
};

// The rows as accounts, at most `limit` of them.
std::vector<User> users_from_raw(std::vector<RawUser>& rows, std::size_t limit) {
  // The cut comes before the conversion, so resize() only ever shrinks: with a limit of 25, the
  // 26th row is dropped.
  if (rows.size() > limit) rows.resize(limit);
  std::vector<User> users;
  users.reserve(rows.size());
  for (RawUser& row : rows) users.push_back(user_from_raw(std::move(row)));
  return users;
}

// How the server refuses an account address it cannot take.
constexpr std::string_view email_refused = "email invalid.";

// The server's own refusal of an account name, which the user can act on.
std::optional<AppError> refused_account_name(std::string_view body) {
  // Compared by its beginning, since the rest of the message varies. Any other text gives an empty
  // optional and leaves the failure to the general handling.
  std::string text = error_msg_text(body);
  if (text.starts_with("Name should not include") || text.starts_with("Name is too long")) {
    return AppError::with_text(ErrorCode::serverOperationFailed, std::move(text));
  }
  return std::nullopt;
}

// Picks the first usable member in the order new_password, passwd, reset_tip. An empty text counts
// as missing: new_password "" with passwd "abc" gives the password "abc".
Result<PasswordReset> password_reset_from(const ResetPasswordBody& reply) {
  // The loop runs over pointers to the optionals, so the passwords are not copied just to be
  // tested; hence the double dereference.
  for (const auto* password : {&reply.new_password, &reply.passwd}) {
    if (*password && !(*password)->empty()) return PasswordReset{PasswordReset::Kind::newPassword, **password};
  }
  if (reply.reset_tip && !reply.reset_tip->empty()) {
    return PasswordReset{PasswordReset::Kind::emailedLink, *reply.reset_tip};
  }
  // The server reported success but gave neither a password nor a tip, so the caller has nothing
  // to show.
  return fail(ErrorCode::passwordNotReturned);
}

}  // namespace

const ReplyCheck user_list_check{.not_permitted = ErrorCode::userManagementNotPermitted};

const ReplyCheck user_check{.not_permitted = ErrorCode::userManagementNotPermitted,
                            .not_found = AppError::plain(ErrorCode::userNotFound)};

const ReplyCheck user_create_check{.not_permitted = ErrorCode::userManagementNotPermitted,
                                   .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
                                     if (status != 400) return std::nullopt;
                                     // Searched in the whole body, not just in error_msg, so the
                                     // phrase counts wherever the server puts it. It is tested
                                     // first and wins over the two checks below.
                                     if (body.find("already exists") != std::string_view::npos) {
                                       return AppError::plain(ErrorCode::userAlreadyExists);
                                     }
                                     // The server's address rule is stricter than ours.
                                     if (error_msg_text(body) == email_refused) {
                                       return AppError::plain(ErrorCode::invalidEmail);
                                     }
                                     return refused_account_name(body);
                                   }};

const ReplyCheck user_update_check{.not_permitted = ErrorCode::userManagementNotPermitted,
                                   .not_found = AppError::plain(ErrorCode::userNotFound),
                                   .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
                                     if (status != 400) return std::nullopt;
                                     // A 400 for another reason gets no special error and falls
                                     // back to the general one.
                                     return refused_account_name(body);
                                   }};

const ReplyCheck user_reset_check{.not_permitted = ErrorCode::userManagementNotPermitted,
                                  .not_found = AppError::plain(ErrorCode::userNotFound),
                                  .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
                                    // The server reads an address it has no account for as malformed.
                                    if (status == 400 && error_msg_text(body) == email_refused) {
                                      return AppError::plain(ErrorCode::userNotFound);
                                    }
                                    return std::nullopt;
                                  }};

const ReplyCheck user_password_check{
    .not_permitted = ErrorCode::userManagementNotPermitted,
    .not_found = AppError::plain(ErrorCode::userNotFound),
    .known_failure = [](long status, std::string_view body) -> std::optional<AppError> {
      // Unlike in the other checks, the text is not compared: the password is the only field this
      // request sends, so a 400 is taken to be about it.
      if (status != 400) return std::nullopt;
      return AppError::with_text(ErrorCode::weakPassword, error_msg_text(body));
    }};

// Only the address is required. The two flags and the three times have their own readers, as their
// JSON form is not that of the member's type.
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

// Order matters little for valid input, but the messages differ: 2 or -1 is named in the error,
// while a text such as "1" gets the general message.
std::expected<bool, std::string> read_bool_or_int(const strict::Value& value) {
  using Kind = strict::Value::Kind;
  if (value.kind == Kind::boolean) return value.boolean;
  // Integers above the signed 64-bit range are not treated as integers here, so
  // 9223372036854775808 gets the general message instead of being named.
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

// Takes the record by value so that callers can move it in and the texts are not copied. A usage
// of -5 becomes 0; a total of -2 becomes none, while a total of 0 stays a present 0. The signs are
// tested before the casts, as a negative number would otherwise wrap to a huge unsigned one.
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

Result<User> decode_user(std::string_view body) {
  auto raw = decode_reply<RawUser>(body);
  if (!raw) return fail(raw);
  return user_from_raw(std::move(*raw));
}

// `tail` must bring its own closing slash: "groups/" gives
// "api/v2.1/admin/users/{segment}/groups/".
Result<std::string> user_path(std::string_view email, std::string_view tail) {
  auto segment = account_path_segment(email);
  if (!segment) return fail(segment);
  return std::string(users_prefix) + *segment + "/" + std::string(tail);
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view form_boolean(bool value) { return value ? "True" : "False"; }

// Presence decides, not the value: a flag set to false or an empty name is sent, and only an
// absent member is left out. Without changes the form is empty.
Form user_update_form(const UserChanges& changes) {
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

Result<UserPage> admin_list_users(const ApiClient& client, std::uint32_t page, std::uint32_t per_page) {
  const std::string path = fmt::format("{}?page={}&per_page={}", users_prefix, page, per_page);
  auto envelope = decode_checked<UserListEnvelope>(get(client, path), user_list_check);
  if (!envelope) return fail(envelope);
  // The total is passed on as received; it counts the accounts on the server and is not lowered
  // when a surplus row is cut.
  return UserPage{users_from_raw(envelope->data, per_page), envelope->total_count};
}

// Example with pages of 100 and 250 id matches: pages 1 and 2 are full of them, page 3 brings 30
// rows of the other list. Being short, page 3 shows that matches were left out, so pages 201 to
// 250 of one row each fetch them and page 251 ends the loop. The result is 200, then 50, then 30
// accounts.
Result<std::vector<User>> admin_search_users(const ApiClient& client, std::string_view query) {
  // Trimming serves this test only; a query that is not blank is sent with its outer white space.
  if (trim_white_space(query).empty()) return std::vector<User>{};
  const std::string prefix = "api/v2.1/admin/search-user/?query=" + encode_query_value(query);
  const std::string lowered_query = unicode_lower(query);
  // The full pages of id matches the search begins with, then everything
  // from the page where they ran out on.
  std::vector<RawUser> id_matches;
  std::vector<RawUser> later;
  // True until the first page that is not full of id matches; it never turns back, so later pages
  // count as the other list whatever they hold.
  bool id_pages = true;
  bool id_matches_left_out = false;
  auto walked = walk_pages([&](std::uint32_t page) -> Result<bool> {
    auto found = read_search_page(client, prefix, page, walk_page_size);
    if (!found) return fail(found);
    std::vector<RawUser>& rows = found->rows;
    // Both conditions are needed: all_of is true for an empty page, and a short page of id matches
    // is not a full one.
    const bool full_of_id_matches = rows.size() == walk_page_size && std::ranges::all_of(rows, [&](const RawUser& row) {
                                      return is_id_match(row, lowered_query);
                                    });
    // Only the first such page decides whether matches were left out. The flag is cleared before
    // the rows are moved below, so this page itself already goes to `later`.
    if (id_pages && !full_of_id_matches) {
      id_pages = false;
      // That page answers the other list only, up to a full page: a short
      // one means the last id matches were left out.
      id_matches_left_out = rows.size() < walk_page_size;
    }
    std::ranges::move(rows, std::back_inserter(id_pages ? id_matches : later));
    // Moving the rows out leaves this flag untouched. False ends the walk.
    return found->has_next;
  });
  if (!walked) return fail(walked);
  // Skipped when the walk ended on full pages of id matches, as no page then showed a gap.
  if (id_matches_left_out) {
    auto left_out =
        read_left_out_id_matches(client, prefix, lowered_query, static_cast<std::uint32_t>(id_matches.size()));
    if (!left_out) return fail(left_out);
    std::ranges::move(*left_out, std::back_inserter(id_matches));
  }
  // The other list goes last to keep the server's order. An id match that was fetched singly and
  // also stood on a later page keeps its earlier place, since unique_users keeps the first.
  std::ranges::move(later, std::back_inserter(id_matches));
  return unique_users(std::move(id_matches));
}

Result<User> admin_create_user(const ApiClient& client, const NewUser& user) {
  // The flag is turned into a std::string explicitly because a string_view does not convert to one
  // implicitly in this list; emplace_back elsewhere does that itself.
  Form form{{"email", user.email}, {"password", user.password}, {"is_staff", std::string(form_boolean(user.is_staff))}};
  if (user.name) form.emplace_back("name", *user.name);
  if (user.quota_total_mb) form.emplace_back("quota_total", std::to_string(*user.quota_total_mb));
  auto raw = decode_checked<RawUser>(post_form(client, users_prefix, form), user_create_check);
  if (!raw) return fail(raw);
  return user_from_raw(std::move(*raw));
}

// The returned account is read from the server's reply, not put together from `changes`, so it
// shows what the server made of them.
Result<User> admin_update_user(const ApiClient& client, std::string_view email, const UserChanges& changes) {
  auto path = user_path(email);
  if (!path) return fail(path);
  auto raw = decode_checked<RawUser>(put_form(client, *path, user_update_form(changes)), user_update_check);
  if (!raw) return fail(raw);
  return user_from_raw(std::move(*raw));
}

Status admin_delete_user(const ApiClient& client, std::string_view email) {
  auto path = user_path(email);
  if (!path) return fail(path);
  return check_done(delete_request(client, *path), user_check);
}

Result<PasswordReset> admin_reset_user_password(const ApiClient& client, std::string_view email) {
  auto path = user_path(email, "reset-password/");
  if (!path) return fail(path);
  // The PUT carries an empty form: the path alone says what to do.
  auto reply = decode_checked<ResetPasswordBody>(put_form(client, *path, {}), user_reset_check);
  if (!reply) return fail(reply);
  return password_reset_from(*reply);
}

// Uses the same address and method as an update, but with its own check, so that a 400 is reported
// as a weak password and not as a general failure.
Status admin_set_user_password(const ApiClient& client, std::string_view email, const std::string& password) {
  auto path = user_path(email);
  if (!path) return fail(path);
  return check_done(put_form(client, *path, {{"password", password}}), user_password_check);
}

Result<std::vector<UserGroup>> admin_list_user_groups(const ApiClient& client, std::string_view email) {
  auto path = user_path(email, "groups/");
  if (!path) return fail(path);
  auto envelope = decode_checked<UserGroupsEnvelope>(get(client, *path), user_check);
  if (!envelope) return fail(envelope);
  std::vector<UserGroup> groups;
  groups.reserve(envelope->group_list.size());
  for (RawUserGroup& raw : envelope->group_list) {
    auto role = parse_group_role(raw.role);
    // One role that cannot be parsed fails the whole list; the group is not skipped or given a
    // default role.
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
  auto envelope = decode_checked<BeSharedEnvelope>(get(client, *path), user_check);
  if (!envelope) return fail(envelope);
  // The explicit move is needed: a member of a local object is not moved on return by itself, and
  // the list would be copied.
  return std::move(envelope->repo_list);
}

}  // namespace tarvane::api
