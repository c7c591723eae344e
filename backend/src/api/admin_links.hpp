#pragma once
// The share links and upload links of the whole server: one page of either
// kind, optionally ordered by the server, the details of one link, and a
// link's removal. Tokens go into paths as one encoded segment.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "api/request.hpp"
#include "core/datetime.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

enum class LinkKind { share, upload };
// "share-links" or "upload-links".
std::string_view link_segment(LinkKind kind);

enum class LinkOrder { ctime, view_cnt };
enum class SortDirection { asc, desc };
std::string_view link_order_text(LinkOrder order);
std::string_view sort_direction_text(SortDirection direction);

// One link of a list reply. Every member may be absent (texts empty, count
// 0, not expired); a present member must have its type: null is refused
// but for the two date-times. A share link names its item in `obj_name`,
// an upload link its folder in `path`; both land in `name`.
template <LinkKind Kind>
struct RawLink {
  std::string token;
  std::string name;
  std::string creator_email;
  std::string creator_name;
  std::optional<Instant> ctime;
  std::int64_t view_cnt = 0;
  std::optional<Instant> expire_date;
  bool is_expired = false;
  static const strict::Record<RawLink>& record();
};
using RawShareLink = RawLink<LinkKind::share>;
using RawUploadLink = RawLink<LinkKind::upload>;

// A list reply: `share_link_list` or `upload_link_list`, and `count`, both
// required.
template <LinkKind Kind>
struct LinkEnvelope {
  std::vector<RawLink<Kind>> links;
  std::uint64_t count = 0;
  static const strict::Record<LinkEnvelope>& record();
};
using ShareLinkEnvelope = LinkEnvelope<LinkKind::share>;
using UploadLinkEnvelope = LinkEnvelope<LinkKind::upload>;

// One account's own links: `share_link_list` or `upload_link_list`, required,
// and no count (the list is not paged).
template <LinkKind Kind>
struct UserLinkEnvelope {
  std::vector<RawLink<Kind>> links;
  static const strict::Record<UserLinkEnvelope>& record();
};

// A link as the list gives it, the same for both kinds; the view count is
// never below 0.
struct LinkRecord {
  std::string name;
  std::string token;
  std::string creator_email;
  std::string creator_name;
  std::optional<Instant> ctime;
  std::uint64_t view_cnt = 0;
  std::optional<Instant> expire_date;
  bool is_expired = false;
};

struct LinkPage {
  std::vector<LinkRecord> links;
  std::uint64_t count = 0;
};

// The details of one link. Upload links carry no `is_dir`, `expire_date`
// or `is_expired`; absent members take their defaults.
struct RawLinkDetail {
  std::string token;
  std::string repo_id;
  std::string repo_name;
  std::string path;
  std::string obj_name;
  std::optional<bool> is_dir;
  std::string link;
  std::string creator_email;
  std::string creator_name;
  std::optional<Instant> ctime;
  std::int64_t view_cnt = 0;
  std::optional<Instant> expire_date;
  bool is_expired = false;
  static const strict::Record<RawLinkDetail>& record();
};

// The server's view count, a value below 0 read as 0.
std::uint64_t view_count_of(std::int64_t view_cnt);

// "api/v2.1/admin/<segment>/?page=&per_page=", then "&order_by=&direction="
// together, only when an order is given.
std::string links_list_path(LinkKind kind, std::uint32_t page, std::uint32_t per_page, std::optional<LinkOrder> order,
                            SortDirection direction);
// "api/v2.1/admin/<segment>/<token>/"; "." and ".." are `invalidRequestData`
// ("token") and nothing is sent.
Result<std::string> link_path(LinkKind kind, std::string_view token);

// 200/201 give the body; 400 `unexpectedResponse` with the body's summary
// alone; 401 `invalidCredentials`; 403 `shareManagementNotPermitted`; 404
// `shareLinkNotFound`; any other status `unexpectedResponse` ("HTTP {}: {}").
Result<std::string> check_links_response(long status, std::string_view body);
// A sent link request completed: a failed send or read is passed on, the
// rest goes through check_links_response.
Result<std::string> send_links_request(Result<Reply> sent);

Result<LinkPage> admin_list_links(const ApiClient& client, LinkKind kind, std::uint32_t page, std::uint32_t per_page,
                                  std::optional<LinkOrder> order, SortDirection direction);
// "api/v2.1/admin/users/<email>/share-links/" (or upload-links): every link
// of that kind the account created, in the server's order. The server
// answers 500 when one of the account's file links points to a library
// that is gone.
Result<std::vector<LinkRecord>> admin_list_user_links(const ApiClient& client, LinkKind kind, std::string_view email);
// The server answers 500 when it cannot put a link's details together
// (its file or folder is gone): `linkDetailUnavailable`, before the check.
Result<RawLinkDetail> admin_get_link(const ApiClient& client, LinkKind kind, std::string_view token);
// Any successful body is dropped, but an HTML page in its place is
// `responseNotJson`.
Status admin_delete_link(const ApiClient& client, LinkKind kind, std::string_view token);

}  // namespace tarvane::api
