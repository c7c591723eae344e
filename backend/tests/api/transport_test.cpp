// Failures before a whole reply is in: each is `network`, with the cause.

#include <gtest/gtest.h>

#include <cstdlib>

#include "api/request.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

using namespace std::chrono_literals;

// Only a fragment is compared, so a test can name the part of the cause it is about. ASSERT leaves
// just this helper, and the calling test goes on.
void expect_network(const Result<Reply>& reply, std::string_view fragment) {
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), ErrorCode::network);
  const std::string detail = reply.error().detail().value_or("");
  EXPECT_NE(detail.find(fragment), std::string::npos) << detail;
}

TEST(Transport, ARefusedConnection) {
  ApiClient client;
  {
    // The server ends with this block while the client keeps its address, so the port was real but
    // nobody listens on it any more.
    test::FakeSeafile gone;
    client = gone.client();
  }
  auto reply = get(client, "api2/server-info/");
  expect_network(reply, "error sending the request: ");
  expect_network(reply, "Couldn't connect to server");
}

TEST(Transport, ATokenWithAControlCharacterIsNeverSent) {
  test::FakeSeafile server;
  // A line break would start a second header, so the request is refused before anything is sent.
  // The error names the header but must not repeat its value, which is the token.
  auto reply = get(server.client("tok\nX-Injected: 1"), "api2/account/info/");
  expect_network(reply, "header `Authorization` holds a control character");
  EXPECT_EQ(reply.error().detail()->find("Injected"), std::string::npos);
  EXPECT_TRUE(server.requests().empty());
  // A tab is allowed in a header value.
  server.reply("GET", ".*", 200, "{}");
  EXPECT_TRUE(get(server.client("tok\tx"), "api2/account/info/").has_value());
}

TEST(Transport, AnUntrustedCertificate) {
  test::FakeSeafile server;
  ApiClient client = server.client();
  // Built without the test CA: the system store does not know it.
  unsetenv("SSL_CERT_FILE");
  // Only the HTTP part is replaced; the client still points at the same server. The handshake
  // fails, so the server never gets to see a request.
  client.http = *HttpClient::create(HttpLimits::api());
  expect_network(get(client, "api2/server-info/"), "error sending the request: SSL certificate problem");
  EXPECT_TRUE(server.requests().empty());
}

TEST(Transport, PlainHttpIsRefusedAlsoAfterARedirect) {
  test::FakeSeafile server;
  ApiClient client = server.client();
  // The first request goes out over HTTPS and is redirected to plain HTTP, so the limit on
  // protocols has to hold for each hop. The second case asks for plain HTTP from the start.
  server.route("GET", "/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("http://127.0.0.1:9/elsewhere");
  });
  expect_network(get(client, "moved"), "error sending the request: Protocol \"http\" not supported");
  client.base_url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  expect_network(get(client, "api2/server-info/"), "error sending the request: Protocol \"http\" not supported");
}

TEST(Transport, AReplyCutOffIsABrokenBody) {
  test::FakeSeafile server;
  // The status line arrives as 200, but the body stops after the colon. A good status must not
  // make half a body pass as a reply, and the message differs from a failure to send.
  server.add_fault("GET", "/api2/.*", {.status = 200, .body = R"({"version":)", .cut_off = true});
  expect_network(get(server.client(), "api2/server-info/"), "error reading the response body");
}

TEST(Transport, AServerThatNeverAnswersRunsIntoTheLimit) {
  test::FakeSeafile server;
  server.add_fault("GET", ".*", {.hang = true});
  // The short total limit keeps the test quick, since the server would hang for good.
  auto client = server.client("t", HttpLimits{.total = 300ms});
  expect_network(get(client, "api2/server-info/"), "Timeout was reached");
}

TEST(Transport, ADelayedAnswerWithinTheLimitArrives) {
  test::FakeSeafile server;
  // The counterpart to the test above: 100 ms is well within 5 s, so slowness alone is no failure.
  server.add_fault("GET", ".*", {.status = 200, .body = "{}", .delay = 100ms});
  auto reply = get(server.client("t", HttpLimits{.total = 5s}), "api2/server-info/");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->body, "{}");
}

}  // namespace
}  // namespace tarvane::api
