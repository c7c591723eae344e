#pragma once
// The commands on the server's share links and upload links: one page of a
// kind, one link's details, a link's revocation. Nothing here creates or
// changes a link.

#include <cstdint>
#include <optional>
#include <string>

#include "api/admin_links.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// Exactly "share" or "upload"; any other text is `invalidRequestData` with
// it quoted.
Result<api::LinkKind> parse_link_kind(const std::string& kind);

// A requested order: none while `order_by` is null (the direction is then
// not looked at); else "ctime" or "view_cnt", and "asc" or "desc" with
// null read as "desc". A refused text is `invalidRequestData`, quoted.
struct RequestedLinkOrder {
  std::optional<api::LinkOrder> order;
  api::SortDirection direction = api::SortDirection::desc;
};
Result<RequestedLinkOrder> parse_link_order(const std::optional<std::string>& order_by,
                                            const std::optional<std::string>& direction);

// One link named by its kind and its token, the token trimmed.
struct LinkTarget {
  api::LinkKind kind;
  std::string token;
};

// {links, count, page, perPage}; the page and its size are those asked for.
Result<Json> list_links(const api::ApiClient& client, api::LinkKind kind, std::uint32_t page, std::uint32_t per_page,
                        const RequestedLinkOrder& order);
// {token, repoId, repoName, path, objName, isDir, link, creatorEmail,
// creatorName, ctime, viewCnt, expireDate, isExpired}
Result<Json> get_link(const api::ApiClient& client, const LinkTarget& target);
Result<Json> revoke_link(const api::ApiClient& client, const LinkTarget& target);

void register_link_commands(CommandTable& table);

}  // namespace tarvane
