// What the authorised helpers put on the wire, byte for byte.

#include <gtest/gtest.h>

#include <functional>

#include "api/request.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

// GoogleTest builds a new fixture for each test, so recorded requests and the handshake count
// start afresh. The server must stay declared before the client, because the client is made from
// it.
class WireForm : public ::testing::Test {
 protected:
  test::FakeSeafile server;
  ApiClient client = server.client("tok-123");
};

// The same characters are encoded by two rules: a space becomes %20 in a path segment but + in a
// query value, while / and + become %2F and %2B in both. A second round of encoding on the way out
// would show up as %2520.
TEST_F(WireForm, GetSendsTokenAcceptAndTheEncodedTargetUnchanged) {
  server.reply("GET", ".*", 200, "{}");
  const std::string path = "api/v2.1/admin/users/" + encode_path_segment("a b/c+d@x.hu") +
                           "/?q=" + encode_query_value("a b/c+d") + "&per_page=25";
  ASSERT_TRUE(get(client, path).has_value());
  const auto request = server.last_request();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/api/v2.1/admin/users/a%20b%2Fc%2Bd%40x.hu/?q=a+b%2Fc%2Bd&per_page=25");
  EXPECT_EQ(request.header("Authorization"), "Token tok-123");
  EXPECT_EQ(request.header("Accept"), "application/json");
  // nullopt means the header is absent, which differs from one sent with an empty value.
  EXPECT_EQ(request.header("Content-Type"), std::nullopt);
  EXPECT_EQ(request.body, "");
}

TEST_F(WireForm, APathIsResolvedAgainstTheBaseUrlAndEncodedWhereItMustBe) {
  server.reply("GET", ".*", 200, "{}");
  // Here the caller leaves a raw space in the query. It goes out as %20, not the + that
  // encode_query_value gives, and the colons stay as they are.
  ASSERT_TRUE(get(client, "api/stats/?start=2024-05-01 09:30:00&end=x"));
  EXPECT_EQ(server.last_request().target, "/api/stats/?start=2024-05-01%2009:30:00&end=x");
  // Without this the GET above would still be recorded, and the final check could not show that
  // the refused one never left the client.
  server.clear_requests();
  // A reference starting with two slashes names a new host, so "bad host" is read as the domain
  // and its space makes it invalid.
  auto refused = get(client, "//bad host/");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "invalidUrl");
  EXPECT_EQ(refused.error().detail(), "//bad host/ (invalid domain character)");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(WireForm, FormHelpersSendThePairsInOrder) {
  server.reply("POST", ".*", 201, "{}");
  server.reply("PUT", ".*", 200, "{}");
  server.reply("DELETE", ".*", 200, "{}");
  // The last value covers a two-byte UTF-8 character and a newline, which become %C3%A9 and %0A.
  const Form form = {{"name", "A & B"}, {"email", "x+y@z.hu"}, {"note", "\xC3\xA9 line\n"}};
  const std::string encoded = "name=A+%26+B&email=x%2By%40z.hu&note=%C3%A9+line%0A";

  // The flag tells an empty form from no form: both have an empty body, but only the form
  // announces a Content-Type.
  const struct {
    const char* method;
    std::function<Result<Reply>()> send;
    std::string body;
    bool form;
  } cases[] = {
      {"POST", [&] { return post_form(client, "api/v2.1/admin/groups/", form); }, encoded, true},
      {"PUT", [&] { return put_form(client, "api/v2.1/admin/groups/", form); }, encoded, true},
      {"DELETE", [&] { return delete_form(client, "api/v2.1/admin/groups/", form); }, encoded, true},
      {"POST", [&] { return post_form(client, "api/v2.1/admin/groups/", {}); }, "", true},
      {"DELETE", [&] { return delete_request(client, "api/v2.1/admin/groups/"); }, "", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.send().has_value()) << c.method;
    const auto request = server.last_request();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.target, "/api/v2.1/admin/groups/");
    EXPECT_EQ(request.body, c.body) << c.method;
    EXPECT_EQ(request.header("Authorization"), "Token tok-123");
    EXPECT_EQ(request.header("Content-Type"),
              c.form ? std::optional<std::string>("application/x-www-form-urlencoded") : std::nullopt)
        << c.method;
  }
}

// Four base addresses, two prefixes and five helpers make 40 requests. The base's own query and
// fragment must vanish, while the path's query survives.
TEST_F(WireForm, ABaseAddressWithAQueryOrAFragmentSendsEveryRequestWhereAPlainOneDoes) {
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) server.reply(method, ".*", 200, "{}");
  const Form form = {{"a", "1"}};
  const std::string path = "api/v2.1/admin/users/a%40x.hu/?page=2&per_page=25";
  const std::function<Result<Reply>(const ApiClient&)> helpers[] = {
      [&](const ApiClient& c) { return get(c, path); },
      [&](const ApiClient& c) { return post_form(c, path, form); },
      [&](const ApiClient& c) { return put_form(c, path, form); },
      [&](const ApiClient& c) { return delete_request(c, path); },
      [&](const ApiClient& c) { return delete_form(c, path, form); },
  };
  const std::string origin = server.base_url();
  for (const std::string& base : {origin, origin + "?lang=hu", origin + "#libs", origin + "?lang=hu#libs"}) {
    for (const std::string& prefix : {std::string(), std::string("seafile/")}) {
      ApiClient on_base = client;
      on_base.base_url = base;
      // Inserting at the end of the origin puts the prefix ahead of any query or fragment, giving
      // "seafile/?lang=hu". This relies on the origin ending in a slash.
      if (!prefix.empty()) on_base.base_url.insert(origin.size(), prefix);
      for (const auto& send : helpers) {
        // Many rounds expect the same target, so a leftover request could otherwise satisfy the
        // check.
        server.clear_requests();
        ASSERT_TRUE(send(on_base)) << on_base.base_url;
        EXPECT_EQ(server.last_request().target, "/" + prefix + path) << on_base.base_url;
      }
    }
  }
  ApiClient with_query = client;
  with_query.base_url = origin + "?lang=hu#libs";
  ASSERT_TRUE(get(with_query, "api/v2.1/admin/statistics/file-operations/?start=2024-05-01 09:30:00&end=x"));
  EXPECT_EQ(server.last_request().target,
            "/api/v2.1/admin/statistics/file-operations/?start=2024-05-01%2009:30:00&end=x");
}

TEST_F(WireForm, ABodyIsReadAsUtf8WithReplacement) {
  // The byte FF never occurs in valid UTF-8, so it alone turns into U+FFFD (EF BF BD), and the
  // valid two-byte character before it is kept.
  server.route("GET", "/bytes", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok \xC3\xA9 \xFF!", "text/plain");
  });
  auto reply = get(client, "bytes");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "ok \xC3\xA9 \xEF\xBF\xBD!");
}

TEST_F(WireForm, SequentialRequestsShareOneConnection) {
  server.reply("GET", ".*", 200, "{}");
  const ApiClient copy = client.clone();
  // Rounds 0, 2 and 4 use the client and rounds 1 and 3 its clone, so a single handshake shows
  // that the two share a connection as well as reusing it.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(get(i % 2 == 0 ? client : copy, "api2/server-info/").has_value());
  }
  EXPECT_EQ(server.tls_handshakes(), 1u);
}

}  // namespace
}  // namespace tarvane::api
