/*
 * Lists share and upload links, shows one of them and revokes one. Raw texts become typed values
 * first: a kind, an order with its direction, or a kind and token joined in one target. The
 * handlers pass these to the API without looking at them again. List rows and the detail view have
 * separate converters, because they start from different records.
 */
#include "commands/links.hpp"

#include "core/datetime.hpp"
#include "core/group_role.hpp"
#include "core/identity.hpp"

namespace tarvane {
namespace {

Json link_dto(const api::LinkRecord& link) {
  return Json{{"name", link.name},
              {"token", link.token},
              {"creatorEmail", link.creator_email},
              {"creatorName", link.creator_name},
              {"ctime", optional_rfc3339(link.ctime)},
              {"viewCnt", link.view_cnt},
              {"expireDate", optional_rfc3339(link.expire_date)},
              {"isExpired", link.is_expired}};
}

// This one starts from the raw reply, so the view count has to go through api::view_count_of,
// while link_dto copies a count already in its record. isDir is null when the reply does not say
// whether the link is to a folder.
Json link_detail_dto(const api::RawLinkDetail& link) {
  return Json{{"token", link.token},
              {"repoId", link.repo_id},
              {"repoName", link.repo_name},
              {"path", link.path},
              {"objName", link.obj_name},
              {"isDir", link.is_dir ? Json(*link.is_dir) : Json(nullptr)},
              {"link", link.link},
              {"creatorEmail", link.creator_email},
              {"creatorName", link.creator_name},
              {"ctime", optional_rfc3339(link.ctime)},
              {"viewCnt", api::view_count_of(link.view_cnt)},
              {"expireDate", optional_rfc3339(link.expire_date)},
              {"isExpired", link.is_expired}};
}

// The kind, then the token trimmed (blank is `emptyUsername`) and checked
// as a path segment: all before the connection is asked for.
Result<LinkTarget> link_target_of(const std::string& kind, const std::string& token) {
  // The kind is parsed first because the path check below needs it. With both a bad kind and a
  // blank token, the error is about the kind.
  auto link_kind = parse_link_kind(kind);
  if (!link_kind) return fail(link_kind);
  auto trimmed = require_identifier(token);
  if (!trimmed) return fail(trimmed);
  // The path is built only to learn whether the token can be used in one; the result is dropped,
  // and the target keeps the kind and token. The token is moved out after this check, which still
  // reads it.
  if (auto path = api::link_path(*link_kind, *trimmed); !path) return fail(path);
  return LinkTarget{*link_kind, std::move(*trimmed)};
}

}  // namespace

// Also used by link_target_of, so the commands accept the same two words. Matching is exact:
// "Share" is refused.
Result<api::LinkKind> parse_link_kind(const std::string& kind) {
  if (kind == "share") return api::LinkKind::share;
  if (kind == "upload") return api::LinkKind::upload;
  return fail(ErrorCode::invalidRequestData, debug_quoted(kind));
}

Result<RequestedLinkOrder> parse_link_order(const std::optional<std::string>& order_by,
                                            const std::optional<std::string>& direction) {
  // Without an order the direction is ignored, even an invalid one: null with "up" succeeds and
  // gives no order and the default desc.
  if (!order_by) return RequestedLinkOrder{};
  RequestedLinkOrder requested;
  if (*order_by == "ctime")
    requested.order = api::LinkOrder::ctime;
  else if (*order_by == "view_cnt")
    requested.order = api::LinkOrder::view_cnt;
  else
    return fail(ErrorCode::invalidRequestData, debug_quoted(*order_by));
  // desc is already the default of RequestedLinkOrder, so only asc has to be stored. "ctime" with
  // null gives ctime descending, "view_cnt" with "asc" gives ascending, and "ctime" with "up" is
  // refused.
  if (!direction || *direction == "desc") return requested;
  if (*direction != "asc") return fail(ErrorCode::invalidRequestData, debug_quoted(*direction));
  requested.direction = api::SortDirection::asc;
  return requested;
}

Result<Json> list_links(const api::ApiClient& client, api::LinkKind kind, std::uint32_t page, std::uint32_t per_page,
                        const RequestedLinkOrder& order) {
  auto listed = api::admin_list_links(client, kind, page, per_page, order.order, order.direction);
  if (!listed) return fail(listed);
  Json rows = Json::array();
  for (const api::LinkRecord& link : listed->links) rows.push_back(link_dto(link));
  // count is taken from the reply, while page and perPage repeat the request. An empty page still
  // has links as [].
  return Json{{"links", std::move(rows)}, {"count", listed->count}, {"page", page}, {"perPage", per_page}};
}

Result<Json> get_link(const api::ApiClient& client, const LinkTarget& target) {
  return answer(api::admin_get_link(client, target.kind, target.token), link_detail_dto);
}

// Success is null, so the answer does not describe the link that was revoked.
Result<Json> revoke_link(const api::ApiClient& client, const LinkTarget& target) {
  return answer(api::admin_delete_link(client, target.kind, target.token));
}

void register_link_commands(CommandTable& table) {
  // Reads two arguments into the single LinkTarget parameter, and is shared so that showing and
  // revoking a link follow the same checks.
  const arg::Checked link_target{link_target_of, arg::Text{"kind"}, arg::Text{"token"}};
  // Here the kind is read alone, as a list has no token. The last reader joins orderBy and
  // direction into one parameter, because the direction's meaning depends on the order.
  table.add_server_command(
      "list_links", list_links, arg::Checked{parse_link_kind, arg::Text{"kind"}}, arg::Count{"page"},
      arg::Count{"perPage"},
      arg::Checked{parse_link_order, arg::OptionalText{"orderBy"}, arg::OptionalText{"direction"}});
  table.add_server_command("get_link", get_link, link_target);
  table.add_server_command("revoke_link", revoke_link, link_target);
}

}  // namespace tarvane
