// The DSM client against the fake: the options of each client, refused
// certificates, unreachable servers, the sign-in form and codes, discovery.

#include <gtest/gtest.h>

#include <filesystem>

#include "api/nas_auth.hpp"
#include "api/nas_client.hpp"
#include "api/nas_files.hpp"
#include "api/nas_transfer.hpp"
#include "support/fake_dsm.hpp"
#include "support/silent_server.hpp"
#include "support/test_ca.hpp"

namespace tarvane::api {
namespace {

using namespace std::chrono_literals;
using test::CertificateKind;
using test::FakeDsm;

// Takes the parsed value without a check, so the text has to be a valid URL.
Url url_of(const std::string& text) { return *parse_url(text); }

std::string code_of(const AppError& error) { return std::string(error.code()); }

// Each test creates the FakeDsm it needs, often more than one; the fixture itself only holds the
// trust in the test CA and shortcuts for signing in and building a session.
class NasClient : public ::testing::Test {
 protected:
  // Sign-ins here run under the full certificate check, so the test CA has to be trusted before
  // the first one.
  void SetUp() override { test::TestCa::shared().trust(); }

  Result<NasLoginOutcome> login(FakeDsm& server, std::string password = "secret",
                                std::optional<std::string> otp = std::nullopt) {
    return nas_login(url_of(server.base_url()), "admin", password, otp);
  }

  // Builds a session without signing in. The default id has the form of those the fake hands out,
  // but the fake accepts it only after a first sign-in has issued it. Its "&" would split the
  // query if it weren't encoded.
  NasSession session_for(FakeDsm& server, std::string sid = "sid-1-x&y") {
    return *build_nas_clients(url_of(server.base_url()), sid, "entry.cgi", "/backup");
  }
};

TEST_F(NasClient, EachClientsLimitsAndCertificateRule) {
  auto tailscale = build_nas_clients(url_of("https://100.64.0.1:5001/webapi/"), "s", "entry.cgi", "/");
  auto named = build_nas_clients(url_of("https://nas.tail1234.ts.net:5001/webapi/"), "s", "entry.cgi", "/");
  ASSERT_TRUE(tailscale && named);
  // The pointers refer into the two results above, which the assertion has shown to hold sessions.
  for (const NasSession* session : {&*tailscale, &*named}) {
    EXPECT_EQ(session->http->limits().total, 30s);
    EXPECT_EQ(session->http->limits().connect, std::nullopt);
    // A transfer has no limit on its whole duration, since a large file may take long; it is
    // bounded by 10 s to connect and 60 s without progress. Ordinary calls have the single limit
    // of 30 s.
    EXPECT_EQ(session->transfer_http->limits().total, std::nullopt);
    EXPECT_EQ(session->transfer_http->limits().connect, 10s);
    EXPECT_EQ(session->transfer_http->limits().idle, 60s);
  }
  EXPECT_EQ(tailscale->http->certificate_check(), CertificateCheck::accept_any);
  EXPECT_EQ(tailscale->transfer_http->certificate_check(), CertificateCheck::accept_any);
  // A name gets the full check even under ts.net; being on such a network isn't enough to relax
  // it.
  EXPECT_EQ(named->http->certificate_check(), CertificateCheck::full);
  EXPECT_EQ(named->transfer_http->certificate_check(), CertificateCheck::full);
  EXPECT_EQ(nas_certificate_check(url_of("https://[fd7a:115c::1]:5001/webapi/")), CertificateCheck::full);
  // A copy shares the clients.
  EXPECT_EQ(tailscale->clone().http, tailscale->http);
}

TEST_F(NasClient, RefusedCertificatesAreUntrustedAndTheSwitchAcceptsThem) {
  for (CertificateKind kind : {CertificateKind::self_signed, CertificateKind::unknown_ca, CertificateKind::wrong_name,
                               CertificateKind::expired}) {
    FakeDsm server(kind);
    auto refused = login(server);
    ASSERT_FALSE(refused) << static_cast<int>(kind);
    EXPECT_EQ(code_of(refused.error()), "nasCertificateUntrusted") << refused.error().message();
    // The handshake fails before anything is sent, so the password never leaves the client.
    EXPECT_TRUE(server.requests().empty());

    // The any-certificate switch, set directly on a client for 127.0.0.1.
    NasSession session = session_for(server);
    // Replaces only the client for ordinary calls, the one a listing uses; the builder gave this
    // address the full check.
    session.http = *HttpClient::create(HttpLimits::api(), CertificateCheck::accept_any);
    auto listed = nas_list_folder(session, "/backup", 0, 10, NasSortKey::name, NasSortDirection::ascending);
    ASSERT_FALSE(listed);
    // The fake never issued this session id, so the listing has to fail. This code can come only
    // from the server's answer, which proves the certificate was accepted.
    EXPECT_EQ(code_of(listed.error()), "nasSessionExpired") << "reached the server: " << listed.error().message();
  }
}

TEST_F(NasClient, ClosedPortsAndSilentServersAreUnreachable) {
  std::string closed;
  {
    // Lives only to the end of the block. Its port is closed after that, while the copied URL
    // remains.
    FakeDsm gone;
    closed = gone.base_url();
  }
  auto refused = nas_login(url_of(closed), "admin", "secret", std::nullopt);
  ASSERT_FALSE(refused);
  EXPECT_EQ(code_of(refused.error()), "nasUnreachable");
  EXPECT_NE(refused.error().detail()->find("Couldn't connect to server"), std::string::npos);

  testing::SilentServer silent;
  NasSession session = *build_nas_clients(url_of(silent.base_url() + "webapi/"), "SECRET-SID", "entry.cgi", "/");
  // Cuts the wait to 300 ms; with the builder's client the test would hang for 30 s.
  session.http = *HttpClient::create(HttpLimits{.total = 300ms});
  auto timed_out = nas_request(session, "SYNO.FileStation.List", 2, "list_share", {});
  ASSERT_FALSE(timed_out);
  EXPECT_EQ(code_of(timed_out.error()), "nasUnreachable");
  // The session id travels in the query of the request URL, so an error text that quoted the URL
  // would reveal it.
  EXPECT_EQ(timed_out.error().detail()->find("SECRET-SID"), std::string::npos);
}

TEST_F(NasClient, SignInPostsItsFormInOrderAndTheCodeOnlyWhenGiven) {
  FakeDsm server;
  // Holds characters that mean something in a form body: the space becomes "+", "&" %26, "=" %3D,
  // "+" %2B, and "é" its two UTF-8 bytes %C3%A9.
  server.with_model([](test::DsmModel& model) { model.password = "a b&c=d+é"; });
  // A code made of blanks counts as none, so the body below ends with the format and has no
  // otp_code.
  ASSERT_TRUE(login(server, "a b&c=d+é", "   "));
  auto request = server.last_request();
  EXPECT_EQ(request.target, "/webapi/auth.cgi");
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.body,
            "api=SYNO.API.Auth&version=3&method=login&account=admin&passwd=a+b%26c%3Dd%2B%C3%A9&session=FileStation"
            "&format=sid");

  server.with_model([](test::DsmModel& model) { model.otp = "123456"; });
  auto needs = login(server, "a b&c=d+é");
  ASSERT_TRUE(needs);
  // A missing code isn't an error: the call succeeds with the other alternative of the outcome,
  // and the caller is expected to ask for the code and sign in again.
  EXPECT_TRUE(std::holds_alternative<NasNeedsOtp>(*needs));
  auto signed_in = login(server, "a b&c=d+é", " 123456\t");
  ASSERT_TRUE(signed_in) << signed_in.error().message();
  // The first sign-in took number 1 and the attempt without a code took none, so this is the
  // second id. The code was trimmed of its blank and tab.
  EXPECT_EQ(std::get<NasSid>(*signed_in).sid, "sid-2-x&y");
  EXPECT_TRUE(server.last_request().body.ends_with("&format=sid&otp_code=123456"));
}

TEST_F(NasClient, SignInCodesComeBeforeTheFileStationMap) {
  FakeDsm server;
  // Code 406 isn't mapped to a meaning of its own and ends as the general failure. A success
  // without "data" and one whose "data" lacks the id are told apart.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"success":false,"error":{"code":400}})", "invalidCredentials"},
      {R"({"success":false,"error":{"code":401}})", "nasAccountDisabled"},
      {R"({"success":false,"error":{"code":402}})", "nasPermissionDenied"},
      {R"({"success":false,"error":{"code":404}})", "invalidOtp"},
      {R"({"success":false,"error":{"code":407}})", "nasPermissionDenied"},
      {R"({"success":false,"error":{"code":406}})", "nasOperationFailed"},
      {R"({"success":true})", "unknownServerData"},
      {R"({"success":true,"data":{}})", "unexpectedResponse"},
      {"<html>login</html>", "responseNotJson"},
  };
  for (const auto& [body, expected] : cases) {
    // The status is 500 in every row, even for the success bodies, so the result has to come from
    // the body and not from the HTTP status.
    server.reply("POST", "/webapi/auth\\.cgi", 500, body);
    auto outcome = login(server);
    ASSERT_FALSE(outcome) << body;
    EXPECT_EQ(code_of(outcome.error()), expected) << body;
  }
}

TEST_F(NasClient, ASignInReplyOfTheWrongShapeKeepsItsSessionIdOutOfTheDetail) {
  FakeDsm server;
  server.reply("POST", "/webapi/auth\\.cgi", 200, R"({"success":true,"data":"SID-s3cr3t-0123456789"})");
  auto outcome = login(server);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(code_of(outcome.error()), "unexpectedResponse");
  // Names the type found and the place, but not the value. Column 46 is the closing quote of the
  // string: 23 characters up to and including the colon after "data", then 23 for the quoted id.
  EXPECT_EQ(outcome.error().detail(), "invalid type: string, expected struct SidWire at line 1 column 46");
}

// Requests under /moved/ are redirected to `target` with the rest of their
// target: a 307 for the sign-in's POST (the form goes along), a 302 for GETs
// (the query, session id included, goes along).
class NasRedirects : public NasClient {
 protected:
  void SetUp() override {
    NasClient::SetUp();
    // The trailing slash makes a folder; the second entry is the file to download.
    server.add({"/backup/", "/backup/a.txt"});
    for (const char* method : {"GET", "POST"}) {
      // The handler reads `target` when a request arrives, so a test can set it after SetUp.
      server.route(method, "/moved/.*", [this](const httplib::Request& request, httplib::Response& response) {
        // A 307 obliges the client to repeat the method and body, whereas a POST answered with 302
        // is commonly turned into a GET and would lose the form.
        response.status = request.method == "POST" ? 307 : 302;
        // Cuts the 7 characters of "/moved/": "/moved/webapi/auth.cgi" leaves "webapi/auth.cgi".
        // The slash between comes from the end of `target`. The request's target includes the
        // query, its path alone would not.
        response.set_header("Location", target + request.target.substr(std::string("/moved/").size()));
      });
    }
  }

  Url moved_base() { return url_of(server.origin_url() + "moved/webapi/"); }

  // A session on the moved base whose two clients accept any certificate, as
  // for a Tailscale address, under the limits the NAS builder gave them.
  NasSession relaxed_session(std::string sid) {
    NasSession session = *build_nas_clients(moved_base(), std::move(sid), "entry.cgi", "/backup");
    // The limits are read from the old client before the assignment replaces it.
    session.http = *HttpClient::create(session.http->limits(), CertificateCheck::accept_any);
    session.transfer_http = *HttpClient::create(session.transfer_http->limits(), CertificateCheck::accept_any);
    return session;
  }

  FakeDsm server;
  // A second NAS on another port, there to show whether a redirect reached it.
  FakeDsm elsewhere;
  // An origin with its final slash; each test sets it before its first request under /moved/.
  std::string target;
};

TEST_F(NasRedirects, AreFollowedWithinTheNasOrigin) {
  target = server.origin_url();
  auto signed_in = nas_login(moved_base(), "admin", "secret", std::nullopt);
  ASSERT_TRUE(signed_in) << signed_in.error().message();
  // The id comes from the sign-in just made, because the listing and the download succeed only
  // with one the fake has issued.
  const std::string sid = std::get<NasSid>(*signed_in).sid;
  EXPECT_EQ(server.last_request().path, "/webapi/auth.cgi");

  NasSession session = relaxed_session(sid);
  auto listed = nas_list_folder(session, "/backup", 0, 10, NasSortKey::name, NasSortDirection::ascending);
  ASSERT_TRUE(listed) << listed.error().message();
  // The listing goes through the client for ordinary calls and the download through the transfer
  // client, so both are seen to follow the redirect.
  const auto local = std::filesystem::path(::testing::TempDir()) / "nas-redirect-same-origin.txt";
  ASSERT_TRUE(nas_download(session, "/backup/a.txt", local.string()));
  std::filesystem::remove(local);
}

TEST_F(NasRedirects, ThatLeaveTheNasOriginAreNotFollowed) {
  target = elsewhere.origin_url();
  auto signed_in = nas_login(moved_base(), "admin", "secret", std::nullopt);
  ASSERT_FALSE(signed_in);
  EXPECT_EQ(code_of(signed_in.error()), "nasUnreachable");
  EXPECT_NE(signed_in.error().detail()->find("leaves the request's origin"), std::string::npos);

  // With the certificate check off, only the rule about the origin can stop these two requests.
  NasSession session = relaxed_session("sid-1-x&y");
  auto listed = nas_list_folder(session, "/backup", 0, 10, NasSortKey::name, NasSortDirection::ascending);
  ASSERT_FALSE(listed);
  EXPECT_EQ(code_of(listed.error()), "nasUnreachable");
  const auto local = std::filesystem::path(::testing::TempDir()) / "nas-redirect-elsewhere.txt";
  auto downloaded = nas_download(session, "/backup/a.txt", local.string());
  ASSERT_FALSE(downloaded);
  EXPECT_EQ(code_of(downloaded.error()), "nasUnreachable");
  // A refused download leaves no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(local));

  // Neither the form with the password nor a request with the session id arrived.
  EXPECT_TRUE(elsewhere.requests().empty());
}

// The lookup gives a plain path and has no error to report: whatever goes wrong, the caller gets
// "entry.cgi" and can carry on.
TEST_F(NasClient, DiscoveryFallsBackToEntryCgi) {
  FakeDsm server;
  const Url base = url_of(server.base_url());
  EXPECT_EQ(nas_query_api_info(base), "entry.cgi");
  EXPECT_EQ(server.last_request().target,
            "/webapi/query.cgi?api=SYNO.API.Info&version=1&method=query&query=SYNO.FileStation.List");
  server.with_model([](test::DsmModel& model) { model.discovery_path = "fs/entry.cgi"; });
  EXPECT_EQ(nas_query_api_info(base), "fs/entry.cgi");
  server.with_model([](test::DsmModel& model) { model.discovery_path.reset(); });
  EXPECT_EQ(nas_query_api_info(base), "entry.cgi");
  // The last body does name a path for the wanted API, but its "Other" entry has none. One
  // malformed entry discards the whole reply, so "x.cgi" isn't used.
  for (std::string body : {R"({"success":false,"error":{"code":102}})", "<html/>", R"({"success":true,"data":{}})",
                           R"({"success":true,"data":{"SYNO.FileStation.List":{"path":"x.cgi"},"Other":{}}})"}) {
    server.reply("GET", "/webapi/query\\.cgi", 200, body);
    EXPECT_EQ(nas_query_api_info(base), "entry.cgi") << body;
  }
  std::string closed;
  {
    FakeDsm gone;
    closed = gone.base_url();
  }
  // A server that can't be reached gives the default as well; the failure shows up in the next
  // real request.
  EXPECT_EQ(nas_query_api_info(url_of(closed)), "entry.cgi");
}

// The discovered path is judged as the request URL is built from it: the
// parser's cleaning (blanks, controls, tabs, "%2e%2e") cannot take the session
// id off the NAS or out of /webapi/.
TEST_F(NasClient, ADiscoveredPathIsUsedOnlyWhereItResolvesBelowTheApiBase) {
  FakeDsm server;
  server.add({"/backup/"});
  const Url base = url_of(server.base_url());
  // The same scheme and host one port higher. Nothing needs to listen there, since the request
  // must go to the fake itself.
  const std::string other_port = "https://127.0.0.1:" + std::to_string(server.port() + 1) + "/webapi/entry.cgi";
  struct Case {
    std::string discovered;
    // The path on which the listing must arrive at the fake; "/webapi/entry.cgi" in the refused
    // rows is the fallback.
    std::string request_path;
  };
  // Paths are resolved against /webapi/ before they are judged. "%2e%2e/webapi/fs.cgi" climbs to
  // the root and comes back, so it is kept without the detour; "fs/%2E%2e/../x.cgi" ends at /x.cgi
  // and is refused. A query or fragment is cut off. "/webapi" without its slash isn't below the
  // base, and a user name and password rule out even the right host and port.
  const Case cases[] = {
      {"fs/entry.cgi", "/webapi/fs/entry.cgi"},
      {"entry.cgi?x=1#top", "/webapi/entry.cgi"},
      {"%2e%2e/webapi/fs.cgi", "/webapi/fs.cgi"},
      {" //evil.example/webapi/entry.cgi", "/webapi/entry.cgi"},
      {"\x01//evil.example/x.cgi", "/webapi/entry.cgi"},
      {"/\t/evil.example/webapi/entry.cgi", "/webapi/entry.cgi"},
      {"%2e%2e/%2e%2e/x.cgi", "/webapi/entry.cgi"},
      {"fs/%2E%2e/../x.cgi", "/webapi/entry.cgi"},
      {"//evil.example/webapi/entry.cgi", "/webapi/entry.cgi"},
      {"\\\\evil.example\\webapi\\entry.cgi", "/webapi/entry.cgi"},
      {"https://evil.example/webapi/entry.cgi", "/webapi/entry.cgi"},
      {other_port, "/webapi/entry.cgi"},
      {"//admin:pw@127.0.0.1:" + std::to_string(server.port()) + "/webapi/entry.cgi", "/webapi/entry.cgi"},
      {"/other/entry.cgi", "/webapi/entry.cgi"},
      {"/webapi", "/webapi/entry.cgi"},
      {"", "/webapi/entry.cgi"},
  };
  for (const auto& [discovered, request_path] : cases) {
    server.with_model([&](test::DsmModel& model) { model.discovery_path = discovered; });
    NasSession session = *build_nas_clients(base, "sid-1-x&y", nas_query_api_info(base), "/backup");
    // Forgets the discovery request, so that only the listing is counted. The listing's result is
    // ignored: the session id was never issued here, and only where the request went matters.
    server.clear_requests();
    (void)nas_list_folder(session, "/backup", 0, 10, NasSortKey::name, NasSortDirection::ascending);
    const auto requests = server.requests();
    // Exactly one also for the refused paths: they lead to a request on the fallback, not to none.
    ASSERT_EQ(requests.size(), 1u) << discovered;
    EXPECT_EQ(requests.front().path, request_path) << discovered;
    EXPECT_TRUE(requests.front().target.ends_with("&_sid=sid-1-x%26y")) << discovered;
  }
}

TEST_F(NasClient, AListingsRawQueryEndsWithTheEncodedSid) {
  FakeDsm server;
  server.add({"/backup/"});
  // Makes the fake issue its first id, "sid-1-x&y", which is the default of session_for.
  ASSERT_TRUE(login(server));
  NasSession session = session_for(server);
  auto listed = nas_list_folder(session, "/backup", 0, 100, NasSortKey::name, NasSortDirection::ascending);
  ASSERT_TRUE(listed) << listed.error().message();
  // Text values are sent as JSON, quotes included, and then encoded: "/backup" becomes
  // %22%2Fbackup%22, and `additional` is a JSON array. Numbers and the session id go without
  // quotes, the id at the very end.
  EXPECT_EQ(server.last_request().target,
            "/webapi/entry.cgi?api=SYNO.FileStation.List&version=2&method=list&folder_path=%22%2Fbackup%22&offset=0"
            "&limit=100&sort_by=%22name%22&sort_direction=%22asc%22&additional=%5B%22size%22%2C%22time%22%5D"
            "&_sid=sid-1-x%26y");
}

}  // namespace
}  // namespace tarvane::api
