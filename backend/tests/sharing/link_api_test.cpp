// The link calls against the fake server: list paths with and without an
// order, tokens as one path segment, the links status table and the
// decoding of link records and envelopes.

#include <gtest/gtest.h>

#include "api/admin_links.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

// Flattens a result into one string, so a table row can compare success, code and detail with a
// single equality. A failure with code invalidRequestData and detail token reads
// "invalidRequestData token"; a failure without a detail is the bare code, with no trailing space.
template <class T>
std::string outcome(const Result<T>& result) {
  if (result) return "ok";
  return std::string(result.error().code()) + (result.error().detail() ? " " + *result.error().detail() : "");
}

class LinkApi : public ::testing::Test {
 protected:
  // Registers the reply before making the call, always for the share kind, so a body passed here
  // must use the share_link_list key. The tests call it repeatedly and rely on the newest reply
  // for the path being the one served.
  Result<LinkPage> share_page(const std::string& body, int status = 200) {
    server.reply("GET", "/api/v2.1/admin/share-links/", status, body);
    return admin_list_links(client, LinkKind::share, 1, 25, std::nullopt, SortDirection::desc);
  }

  // Must stay above the client: members are initialised in declaration order, and the client is
  // built from this server. Destruction runs the other way, so the client goes first.
  test::FakeSeafile server;
  ApiClient client = server.client();
};

TEST_F(LinkApi, ListPathsCarryOrderAndDirectionTogetherOrNeither) {
  // Holds both list keys, so the same body decodes for the share and the upload kind.
  server.reply("GET", ".*", 200, R"({"share_link_list":[],"upload_link_list":[],"count":0})");
  // The first row passes a direction without an order and expects neither in the query. The other
  // two expect order_by and direction side by side, once for each direction.
  const struct {
    LinkKind kind;
    std::uint32_t page, per_page;
    std::optional<LinkOrder> order;
    SortDirection direction;
    std::string target;
  } cases[] = {
      {LinkKind::share, 1, 100, std::nullopt, SortDirection::asc, "/api/v2.1/admin/share-links/?page=1&per_page=100"},
      {LinkKind::upload, 2, 25, LinkOrder::view_cnt, SortDirection::desc,
       "/api/v2.1/admin/upload-links/?page=2&per_page=25&order_by=view_cnt&direction=desc"},
      {LinkKind::share, 3, 25, LinkOrder::ctime, SortDirection::asc,
       "/api/v2.1/admin/share-links/?page=3&per_page=25&order_by=ctime&direction=asc"},
  };
  for (const auto& c : cases) {
    auto page = admin_list_links(client, c.kind, c.page, c.per_page, c.order, c.direction);
    ASSERT_TRUE(page) << outcome(page);
    EXPECT_EQ(server.last_request().target, c.target);
  }
}

TEST_F(LinkApi, TokensStayOneSegmentAndClimbingIsRefusedUnsent) {
  server.reply("DELETE", ".*", 200, R"({"success":true})");
  // The slash must become %2F, or the token would split into two path segments, and the question
  // mark must become %3F, or the rest would be read as a query string.
  ASSERT_TRUE(admin_delete_link(client, LinkKind::upload, "a/b?"));
  EXPECT_EQ(server.last_request().method, "DELETE");
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/upload-links/a%2Fb%3F/");
  EXPECT_TRUE(server.last_request().body.empty());
  // An empty object is enough for a detail call to succeed, because absent fields take defaults.
  server.reply("GET", ".*", 200, "{}");
  ASSERT_TRUE(admin_get_link(client, LinkKind::share, "a/b?"));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/share-links/a%2Fb%3F/");
  // Drops the two requests above, so the empty check at the end speaks for the refused tokens
  // alone.
  server.clear_requests();
  // Percent-encoding leaves dots as they are, and a path segment of one or two dots means the
  // current or the parent directory. Encoding cannot keep these tokens in place, so they are
  // refused before a request goes out.
  for (const char* climbing : {"..", "."}) {
    EXPECT_EQ(outcome(admin_delete_link(client, LinkKind::share, climbing)), "invalidRequestData token");
    EXPECT_EQ(outcome(admin_get_link(client, LinkKind::share, climbing)), "invalidRequestData token");
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(LinkApi, LinkCallsShareOneStatusTableAndTheDetailOwns500) {
  // `expected` holds for the delete call and for the bare status check, `detail_expected` for the
  // detail call. The two columns differ in the 500 rows, where the detail call answers
  // linkDetailUnavailable and drops the body.
  const struct {
    int status;
    std::string body;
    std::string expected;
    std::string detail_expected;
  } cases[] = {
      {201, "{}", "ok", "ok"},
      {400, "<html>bad</html>", "unexpectedResponse HTML", "unexpectedResponse HTML"},
      {400, R"({"error_msg":"x"})", R"(unexpectedResponse {"error_msg":"x"})",
       R"(unexpectedResponse {"error_msg":"x"})"},
      {401, "", "invalidCredentials", "invalidCredentials"},
      {403, "", "shareManagementNotPermitted", "shareManagementNotPermitted"},
      {404, "<html>nope</html>", "shareLinkNotFound", "shareLinkNotFound"},
      {204, "", "unexpectedResponse HTTP 204: empty", "unexpectedResponse HTTP 204: empty"},
      {500, "", "unexpectedResponse HTTP 500: empty", "linkDetailUnavailable"},
      {500, R"({"error_msg":"x"})", R"(unexpectedResponse HTTP 500: {"error_msg":"x"})", "linkDetailUnavailable"},
  };
  // Success is not the whole 2xx range: 201 passes while 204 is unexpected. A 400 reports its body
  // without the status, whereas 204 and 500 put "HTTP 204: " or "HTTP 500: " in front.
  for (const auto& c : cases) {
    server.reply("DELETE", ".*", c.status, c.body);
    server.reply("GET", ".*", c.status, c.body);
    EXPECT_EQ(outcome(admin_delete_link(client, LinkKind::share, "abc")), c.expected) << c.status;
    EXPECT_EQ(outcome(admin_get_link(client, LinkKind::share, "abc")), c.detail_expected) << c.status;
    EXPECT_EQ(outcome(check_links_response(c.status, c.body)), c.expected) << c.status;
  }
}

TEST_F(LinkApi, RecordsTakeDefaultsButRefuseNull) {
  // The count of 7 beside two records shows that the total is taken from the reply and not from
  // the length of the list. The unknown key `extra` is ignored.
  auto page = share_page(R"({"count":7,"share_link_list":[
    {"token":"t1","obj_name":"a.txt","creator_email":"ann@x.hu","creator_name":"Ann",
     "ctime":"2025-02-01T12:00:00+02:00","view_cnt":-3,"expire_date":null,"is_expired":false,"extra":1},
    {"ctime":"","expire_date":"  "}
  ]})");
  ASSERT_TRUE(page) << outcome(page);
  EXPECT_EQ(page->count, 7u);
  ASSERT_EQ(page->links.size(), 2u);
  const LinkRecord& first = page->links[0];
  EXPECT_EQ(first.name, "a.txt");
  EXPECT_EQ(first.token, "t1");
  // A negative view count is clamped: -3 becomes 0 instead of failing the page.
  EXPECT_EQ(first.view_cnt, 0u);
  // The offset is applied, so noon at +02:00 is written as 10:00 in UTC.
  EXPECT_EQ(format_rfc3339(*first.ctime), "2025-02-01T10:00:00+00:00");
  EXPECT_FALSE(first.expire_date);
  // This record lacks most keys and still decodes. An empty ctime counts as absent, and the blank
  // expire_date does not fail the page.
  const LinkRecord& second = page->links[1];
  EXPECT_EQ(second.name, "");
  EXPECT_FALSE(second.ctime);
  EXPECT_FALSE(second.is_expired);

  // Upload records take their name from `path`, where share records above take it from `obj_name`;
  // without a path the name is empty.
  server.reply("GET", ".*", 200, R"({"upload_link_list":[{"token":"u","path":"/in/"},{"token":"v"}],"count":2})");
  auto uploads = admin_list_links(client, LinkKind::upload, 1, 25, std::nullopt, SortDirection::desc);
  ASSERT_TRUE(uploads) << outcome(uploads);
  EXPECT_EQ(uploads->links[0].name, "/in/");
  EXPECT_EQ(uploads->links[1].name, "");

  // An absent key takes a default, but an explicit null in obj_name, view_cnt or is_expired fails
  // the page. Also refused are a repeated key, a list under the other kind's key and a count of
  // -1, which is not clamped as view_cnt is. Markup after leading blanks has its own code, while
  // an empty body does not.
  const struct {
    std::string body;
    std::string code;
  } refused[] = {
      {R"({"share_link_list":[{"obj_name":null}],"count":1})", "unexpectedResponse"},
      {R"({"share_link_list":[{"view_cnt":1.5}],"count":1})", "unexpectedResponse"},
      {R"({"share_link_list":[{"view_cnt":null}],"count":1})", "unexpectedResponse"},
      {R"({"share_link_list":[{"is_expired":null}],"count":1})", "unexpectedResponse"},
      {R"({"share_link_list":[{"ctime":"yesterday"}],"count":1})", "unexpectedResponse"},
      {R"({"share_link_list":[{"token":"a","token":"b"}],"count":1})", "unexpectedResponse"},
      {R"({"upload_link_list":[],"count":0})", "unexpectedResponse"},
      {R"({"share_link_list":[],"count":-1})", "unexpectedResponse"},
      {"  <html>", "responseNotJson"},
      {"", "unexpectedResponse"},
  };
  for (const auto& c : refused) {
    auto failed = share_page(c.body);
    EXPECT_EQ(failed ? "ok" : std::string(failed.error().code()), c.code) << c.body;
  }
  auto no_count = share_page(R"({"share_link_list":[]})");
  ASSERT_FALSE(no_count);
  EXPECT_NE(no_count.error().detail()->find("count"), std::string::npos);
  EXPECT_NE(no_count.error().detail()->find(" at line 1 column "), std::string::npos);
  auto empty = share_page(R"({"share_link_list":[],"count":0})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->links.empty());
}

TEST_F(LinkApi, DetailsTakeDefaultsAndAbsentFlags) {
  server.reply("GET", ".*", 200, "{}");
  auto bare = admin_get_link(client, LinkKind::upload, "abc");
  ASSERT_TRUE(bare) << outcome(bare);
  EXPECT_EQ(bare->repo_name, "");
  EXPECT_FALSE(bare->is_dir);
  EXPECT_EQ(bare->view_cnt, 0);
  // A null is_dir is accepted here, although a null is_expired in a listing is refused.
  server.reply("GET", ".*", 200, R"({"is_dir":null,"ctime":null,"expire_date":""})");
  auto nulls = admin_get_link(client, LinkKind::share, "abc");
  ASSERT_TRUE(nulls) << outcome(nulls);
  EXPECT_FALSE(nulls->is_dir);
  for (const char* refused : {R"({"obj_name":null})", R"({"link":3})", R"({"view_cnt":null})", R"({"is_dir":"yes"})"}) {
    server.reply("GET", ".*", 200, refused);
    // The code is 18 characters long, so the cut removes the detail and leaves the code to
    // compare.
    EXPECT_EQ(outcome(admin_get_link(client, LinkKind::share, "abc")).substr(0, 18), "unexpectedResponse") << refused;
  }
  // Leading line breaks do not hide the markup from the check for a reply that is not JSON.
  server.reply("GET", ".*", 200, "\n\n<html>");
  EXPECT_EQ(outcome(admin_get_link(client, LinkKind::share, "abc")), "responseNotJson");
}

}  // namespace
}  // namespace tarvane::api
