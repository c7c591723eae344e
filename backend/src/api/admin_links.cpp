/*
 * Reads and removes share links and upload links through the server's administration API. The link
 * kind arrives as a run-time value: it picks the path segment before the request and, once the
 * reply has passed its check, the template instance whose JSON names fit that kind. Raw records
 * are decoded strictly and then moved into LinkRecord, which is the same for both kinds. Statuses
 * are judged by the one links_check, apart from the 500 that admin_get_link takes out first. A
 * path that cannot be built ends the call before anything is sent.
 */
#include "api/admin_links.hpp"

#include <fmt/format.h>

#include "api/admin_users.hpp"
#include "core/encoding.hpp"

namespace tarvane::api {
namespace {

constexpr std::string_view admin_root = "api/v2.1/admin/";

// Moves the texts out, so the raw entry must not be read afterwards. The initialisers are
// positional and follow LinkRecord's member order, which puts name before token while RawLink has
// them the other way round; the first four are all strings, so a swap would still compile.
template <LinkKind Kind>
LinkRecord record_of(RawLink<Kind>&& raw) {
  return LinkRecord{std::move(raw.name),
                    std::move(raw.token),
                    std::move(raw.creator_email),
                    std::move(raw.creator_name),
                    raw.ctime,
                    view_count_of(raw.view_cnt),
                    raw.expire_date,
                    raw.is_expired};
}

template <LinkKind Kind>
Result<std::vector<LinkRecord>> decode_user_links(std::string_view body) {
  auto envelope = decode_reply<UserLinkEnvelope<Kind>>(body);
  if (!envelope) return fail(envelope);
  std::vector<LinkRecord> links;
  links.reserve(envelope->links.size());
  for (auto& raw : envelope->links) links.push_back(record_of(std::move(raw)));
  return links;
}

// The count is the server's own figure, not the length of the list: a page of 25 links may come
// with a count of 310.
template <LinkKind Kind>
Result<LinkPage> decode_link_page(std::string_view body) {
  auto envelope = decode_reply<LinkEnvelope<Kind>>(body);
  if (!envelope) return fail(envelope);
  LinkPage page{.count = envelope->count};
  page.links.reserve(envelope->links.size());
  for (auto& raw : envelope->links) page.links.push_back(record_of(std::move(raw)));
  return page;
}

// An empty result leaves the status to the other rules of the check. Only 400 is settled here, so
// its text is the detail alone, without the "HTTP 400: " in front.
std::optional<AppError> known_link_failure(long status, std::string_view body) {
  if (status != 400) return std::nullopt;
  return AppError::with_text(ErrorCode::unexpectedResponse, response_detail(body));
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const ReplyCheck& links_check() {
  static const ReplyCheck check{.not_permitted = ErrorCode::shareManagementNotPermitted,
                                .not_found = AppError::plain(ErrorCode::shareLinkNotFound),
                                .known_failure = known_link_failure};
  return check;
}

}  // namespace

std::string_view link_segment(LinkKind kind) { return kind == LinkKind::share ? "share-links" : "upload-links"; }

std::string_view link_order_text(LinkOrder order) { return order == LinkOrder::ctime ? "ctime" : "view_cnt"; }

std::string_view sort_direction_text(SortDirection direction) {
  return direction == SortDirection::asc ? "asc" : "desc";
}

// Each kind has its own static table, so the tests on Kind are settled per instance. A share
// link's name is read from obj_name and an upload link's from path, which lets record_of treat
// both alike.
template <LinkKind Kind>
const strict::Record<RawLink<Kind>>& RawLink<Kind>::record() {
  using Raw = RawLink<Kind>;
  static const strict::Record<Raw> r{
      Kind == LinkKind::share ? "RawShareLink" : "RawUploadLink",
      {
          strict::optional_field("token", &Raw::token),
          strict::optional_field(Kind == LinkKind::share ? "obj_name" : "path", &Raw::name),
          strict::optional_field("creator_email", &Raw::creator_email),
          strict::optional_field("creator_name", &Raw::creator_name),
          strict::optional_field("ctime", &Raw::ctime, deserialize_optional_datetime),
          strict::optional_field("view_cnt", &Raw::view_cnt),
          strict::optional_field("expire_date", &Raw::expire_date, deserialize_optional_datetime),
          strict::optional_field("is_expired", &Raw::is_expired),
      }};
  return r;
}

template <LinkKind Kind>
const strict::Record<LinkEnvelope<Kind>>& LinkEnvelope<Kind>::record() {
  using Envelope = LinkEnvelope<Kind>;
  static const strict::Record<Envelope> r{
      Kind == LinkKind::share ? "ShareLinkEnvelope" : "UploadLinkEnvelope",
      {
          strict::field(Kind == LinkKind::share ? "share_link_list" : "upload_link_list", &Envelope::links),
          strict::field("count", &Envelope::count),
      }};
  return r;
}

// Kept apart from LinkEnvelope because that one requires a count, and an account's reply, which
// has none, would be refused by it.
template <LinkKind Kind>
const strict::Record<UserLinkEnvelope<Kind>>& UserLinkEnvelope<Kind>::record() {
  using Envelope = UserLinkEnvelope<Kind>;
  static const strict::Record<Envelope> r{
      Kind == LinkKind::share ? "UserShareLinkEnvelope" : "UserUploadLinkEnvelope",
      {strict::field(Kind == LinkKind::share ? "share_link_list" : "upload_link_list", &Envelope::links)}};
  return r;
}

// The record() bodies stand in this source file, so other sources can link to them only through
// these instantiations, which must come after the definitions. A further LinkKind would need its
// own three lines, and the two-way tests on the kind would take it for an upload link until they
// are extended.
template struct RawLink<LinkKind::share>;
template struct RawLink<LinkKind::upload>;
template struct LinkEnvelope<LinkKind::share>;
template struct LinkEnvelope<LinkKind::upload>;
template struct UserLinkEnvelope<LinkKind::share>;
template struct UserLinkEnvelope<LinkKind::upload>;

// One table serves both kinds, since no member is required. Here path and obj_name stay separate
// members, unlike in RawLink.
const strict::Record<RawLinkDetail>& RawLinkDetail::record() {
  static const strict::Record<RawLinkDetail> r{
      "RawLinkDetail",
      {
          strict::optional_field("token", &RawLinkDetail::token),
          strict::optional_field("repo_id", &RawLinkDetail::repo_id),
          strict::optional_field("repo_name", &RawLinkDetail::repo_name),
          strict::optional_field("path", &RawLinkDetail::path),
          strict::optional_field("obj_name", &RawLinkDetail::obj_name),
          strict::optional_field("is_dir", &RawLinkDetail::is_dir),
          strict::optional_field("link", &RawLinkDetail::link),
          strict::optional_field("creator_email", &RawLinkDetail::creator_email),
          strict::optional_field("creator_name", &RawLinkDetail::creator_name),
          strict::optional_field("ctime", &RawLinkDetail::ctime, deserialize_optional_datetime),
          strict::optional_field("view_cnt", &RawLinkDetail::view_cnt),
          strict::optional_field("expire_date", &RawLinkDetail::expire_date, deserialize_optional_datetime),
          strict::optional_field("is_expired", &RawLinkDetail::is_expired),
      }};
  return r;
}

// The sign is tested before the cast because a negative value would wrap: -1 would become
// 18446744073709551615. So -1 gives 0 and 7 gives 7.
std::uint64_t view_count_of(std::int64_t view_cnt) { return view_cnt > 0 ? static_cast<std::uint64_t>(view_cnt) : 0; }

std::string links_list_path(LinkKind kind, std::uint32_t page, std::uint32_t per_page, std::optional<LinkOrder> order,
                            SortDirection direction) {
  std::string path = fmt::format("{}{}/?page={}&per_page={}", admin_root, link_segment(kind), page, per_page);
  // Without an order the direction is dropped too. Page 2 of 25 share links ends in
  // "?page=2&per_page=25"; ctime with desc adds "&order_by=ctime&direction=desc". Numbers and
  // fixed words need no encoding.
  if (order) path += fmt::format("&order_by={}&direction={}", link_order_text(*order), sort_direction_text(direction));
  return path;
}

Result<std::string> link_path(LinkKind kind, std::string_view token) {
  auto segment = path_segment(token, "token");
  if (!segment) return fail(segment);
  return fmt::format("{}{}/{}/", admin_root, link_segment(kind), *segment);
}

// Wraps a bare status and body in a Reply, so they meet the same check as a sent request without
// needing a client.
Result<std::string> check_links_response(long status, std::string_view body) {
  return check_reply(Reply{status, std::string(body)}, links_check());
}

Result<std::string> send_links_request(Result<Reply> sent) { return check_reply(std::move(sent), links_check()); }

Result<LinkPage> admin_list_links(const ApiClient& client, LinkKind kind, std::uint32_t page, std::uint32_t per_page,
                                  std::optional<LinkOrder> order, SortDirection direction) {
  auto body = send_links_request(get(client, links_list_path(kind, page, per_page, order, direction)));
  if (!body) return fail(body);
  // The decoders take the kind as a template argument, so the run-time value has to be turned into
  // one by a branch.
  if (kind == LinkKind::share) return decode_link_page<LinkKind::share>(*body);
  return decode_link_page<LinkKind::upload>(*body);
}

Result<std::vector<LinkRecord>> admin_list_user_links(const ApiClient& client, LinkKind kind, std::string_view email) {
  // link_segment gives no slash, so the closing one is added here.
  auto path = user_path(email, std::string(link_segment(kind)) + "/");
  if (!path) return fail(path);
  auto body = send_links_request(get(client, *path));
  if (!body) return fail(body);
  if (kind == LinkKind::share) return decode_user_links<LinkKind::share>(*body);
  return decode_user_links<LinkKind::upload>(*body);
}

Result<RawLinkDetail> admin_get_link(const ApiClient& client, LinkKind kind, std::string_view token) {
  auto path = link_path(kind, token);
  if (!path) return fail(path);
  auto sent = get(client, *path);
  // Must come before send_links_request, which would report a 500 as unexpectedResponse. The test
  // of sent itself keeps a failed send from being dereferenced; that failure is passed on by the
  // next step.
  if (sent && sent->status == 500) return fail(ErrorCode::linkDetailUnavailable);
  auto body = send_links_request(std::move(sent));
  if (!body) return fail(body);
  return decode_reply<RawLinkDetail>(*body);
}

Status admin_delete_link(const ApiClient& client, LinkKind kind, std::string_view token) {
  auto path = link_path(kind, token);
  if (!path) return fail(path);
  return check_done(delete_request(client, *path), links_check());
}

}  // namespace tarvane::api
