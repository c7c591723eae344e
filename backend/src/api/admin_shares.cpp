/*
 * Lists, changes and removes the direct shares of a library's root folder through the
 * administration API. Listings go out as a query, changes and removals as a form from share_form,
 * and every reply is judged by shares_check. Shares are decoded in two steps: strict JSON into
 * RawShare, then share_from_raw settles whom the share reaches and which permission holds.
 * ShareTarget supplies share_type and share_to, so a target taken from a listing can address the
 * same share in a later update or removal.
 */
#include "api/admin_shares.hpp"

#include <array>
#include <utility>

#include "core/encoding.hpp"
#include "core/group_role.hpp"

namespace tarvane::api {
namespace {

// A 404 names what the server could not find by the start of its message,
// compared byte for byte; the first match wins.
std::optional<AppError> not_found_by_message(std::string_view message) {
  // The blank belongs to the match: "Folder /a not found" fits, "Folders" does not. When nothing
  // fits, the empty result lets the check fall back to its own not_found.
  if (message.starts_with("Folder ")) return AppError::plain(ErrorCode::folderNotFound);
  if (message.starts_with("User ") || message.starts_with("Group ")) {
    return AppError::with_text(ErrorCode::shareTargetNotFound, std::string(message));
  }
  if (message.starts_with("Shared items")) return AppError::plain(ErrorCode::shareNotFound);
  return std::nullopt;
}

std::optional<AppError> known_share_failure(long status, std::string_view body) {
  // Other statuses leave before the body is parsed for an error text.
  if (status != 400 && status != 404) return std::nullopt;
  std::string message = error_msg_text(body);
  if (status == 404) return not_found_by_message(message);
  // Reached only for a 400. The words may stand anywhere in the text, unlike the 404 messages,
  // which are matched at their start.
  if (message.find("permission invalid") != std::string::npos) {
    return AppError::with_text(ErrorCode::invalidSharePermission, std::move(message));
  }
  return AppError::with_text(ErrorCode::unexpectedResponse, std::move(message));
}

// not_found is only the fallback for a 404 whose message known_share_failure does not recognise.
const ReplyCheck& shares_check() {
  static const ReplyCheck check{.not_permitted = ErrorCode::shareManagementNotPermitted,
                                .not_found = AppError::plain(ErrorCode::libraryNotFound),
                                .known_failure = known_share_failure};
  return check;
}

// The fields common to update and removal, in sending order; admin_update_share appends the
// permission after them.
Form share_form(std::string_view repo_id, const ShareTarget& target) {
  return {{"repo_id", std::string(repo_id)},
          {"path", "/"},
          {"share_type", std::string(target.share_type())},
          {"share_to", target.share_to()}};
}

Result<std::vector<Share>> list_shares(const ApiClient& client, std::string_view repo_id, std::string_view type) {
  auto body = check_shares_response(get(client, shares_query_path(repo_id, type)));
  if (!body) return fail(body);
  return decode_share_list(*body);
}

}  // namespace

// User and group entries share this table. Which of user_email and group_id is present is left
// open here and decided in share_from_raw.
const strict::Record<RawShare>& RawShare::record() {
  static const strict::Record<RawShare> r{"RawShare",
                                          {
                                              strict::optional_field("user_email", &RawShare::user_email),
                                              strict::optional_field("user_name", &RawShare::user_name),
                                              strict::optional_field("group_id", &RawShare::group_id),
                                              strict::optional_field("group_name", &RawShare::group_name),
                                              strict::field("permission", &RawShare::permission),
                                              strict::field("is_admin", &RawShare::is_admin),
                                          }};
  return r;
}

ShareTarget ShareTarget::user(std::string email, std::string name) {
  return ShareTarget{.kind = Kind::user, .email = std::move(email), .name = std::move(name)};
}

ShareTarget ShareTarget::group(std::int64_t id, std::string name) {
  return ShareTarget{.kind = Kind::group, .id = id, .name = std::move(name)};
}

std::string_view ShareTarget::share_type() const { return kind == Kind::user ? "user" : "group"; }

std::string ShareTarget::share_to() const { return kind == Kind::user ? email : std::to_string(id); }

// Leaves the name out, so two targets that differ only in name have the same key although == tells
// them apart. The type in front keeps "user:12" and "group:12" distinct.
std::string ShareTarget::key() const { return std::string(share_type()) + ":" + share_to(); }

Result<Share> share_from_raw(RawShare raw) {
  SharePermission permission =
      raw.is_admin ? SharePermission::from_text("admin") : SharePermission::from_text(raw.permission);
  // Presence counts, not content: an empty user_email still makes a user target. The permission is
  // worked out above, before any member is moved from.
  if (raw.user_email) {
    return Share{ShareTarget::user(std::move(*raw.user_email), raw.user_name.value_or("")), std::move(permission)};
  }
  if (raw.group_id) {
    return Share{ShareTarget::group(*raw.group_id, raw.group_name.value_or("")), std::move(permission)};
  }
  return fail(ErrorCode::unknownServerData, "user_email, group_id");
}

// The type goes in unencoded, so it must be a plain word such as the "user" and "group" passed by
// the listings.
std::string shares_query_path(std::string_view repo_id, std::string_view share_type) {
  return std::string(shares_prefix) + "?repo_id=" + encode_query_value(repo_id) +
         "&share_type=" + std::string(share_type) + "&path=" + encode_query_value("/");
}

Result<std::string> check_shares_response(Result<Reply> sent) { return check_reply(std::move(sent), shares_check()); }

Result<std::vector<Share>> decode_share_list(std::string_view body) {
  auto raw = decode_reply<std::vector<RawShare>>(body);
  if (!raw) return fail(raw);
  std::vector<Share> shares;
  shares.reserve(raw->size());
  for (RawShare& entry : *raw) {
    auto share = share_from_raw(std::move(entry));
    if (!share) return fail(share);
    shares.push_back(std::move(*share));
  }
  return shares;
}

Result<Share> decode_share(std::string_view body) {
  auto raw = decode_reply<RawShare>(body);
  if (!raw) return fail(raw);
  return share_from_raw(std::move(*raw));
}

Result<std::vector<Share>> admin_list_user_shares(const ApiClient& client, std::string_view repo_id) {
  return list_shares(client, repo_id, "user");
}

Result<std::vector<Share>> admin_list_group_shares(const ApiClient& client, std::string_view repo_id) {
  return list_shares(client, repo_id, "group");
}

// The returned share is decoded from the server's reply, not put together from the arguments, so
// its name and permission are what the server reports.
Result<Share> admin_update_share(const ApiClient& client, std::string_view repo_id, const ShareTarget& target,
                                 const SharePermission& permission) {
  Form form = share_form(repo_id, target);
  form.emplace_back("permission", permission.text());
  auto body = check_shares_response(put_form(client, shares_prefix, form));
  if (!body) return fail(body);
  return decode_share(*body);
}

// No permission is sent: library, path and target are enough to name the share.
Status admin_delete_share(const ApiClient& client, std::string_view repo_id, const ShareTarget& target) {
  return check_done(delete_form(client, shares_prefix, share_form(repo_id, target)), shares_check());
}

}  // namespace tarvane::api
