// Every request to the server asks for English, so the texts the reply
// checks match by fragment arrive untranslated.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "api/account_info.hpp"
#include "api/admin_groups.hpp"
#include "api/admin_probe.hpp"
#include "api/auth.hpp"
#include "api/download.hpp"
#include "api/http_client.hpp"
#include "api/request.hpp"
#include "api/server_info.hpp"
#include "core/url.hpp"
#include "support/fake_seafile_account.hpp"
#include "support/fake_seafile_groups.hpp"
#include "support/test_ca.hpp"

namespace tarvane::api {
namespace {

namespace fs = std::filesystem;

TEST(ServerLanguage, EveryRequestToTheServerAsksForEnglish) {
  test::FakeSeafile server;
  // The account supplies both the token of the client and the credentials of the sign-in, so the
  // two belong to the same user on the server.
  const test::AdminAccount account;
  test::serve_admin_account(server, account);
  // The path is made up, as only the header matters. One path per method is enough to cover the
  // helpers with and without a form.
  server.reply("POST", "/api/v2.1/x/", 200, "{}");
  server.reply("PUT", "/api/v2.1/x/", 200, "{}");
  server.reply("DELETE", "/api/v2.1/x/", 200, "{}");
  server.reply("POST", "/upload-api/.*", 200, "[]");
  server.route("GET", "/seafhttp/files/.*", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("bytes", "application/octet-stream");
  });
  const ApiClient client = server.client(account.token);
  // The process id keeps parallel runs from writing to the same file.
  const fs::path target = fs::temp_directory_path() / ("tarvane-language-" + std::to_string(::getpid()));

  // Each entry sends one request when it is called in the loop below and returns whether it
  // succeeded. The lambdas refer to locals of this test, which outlive the list.
  const std::vector<std::pair<std::string, std::function<bool()>>> requests = {
      {"sign-in",
       [&] {
         // Signing in takes a URL and credentials instead of a client, so the header has to be
         // shown for it separately.
         auto url = parse_url(server.base_url());
         return url &&
                obtain_auth_token(*url, account.username, account.password, std::nullopt, std::chrono::seconds(30))
                    .has_value();
       }},
      {"server info", [&] { return fetch_server_info(client).has_value(); }},
      {"admin probe", [&] { return probe_admin(client).has_value(); }},
      {"account info", [&] { return fetch_account_info(client).has_value(); }},
      {"post",
       [&] {
         return post_form(client, "api/v2.1/x/", {{"a", "b"}}).has_value();
       }},
      {"put", [&] { return put_form(client, "api/v2.1/x/", {}).has_value(); }},
      {"delete", [&] { return delete_request(client, "api/v2.1/x/").has_value(); }},
      {"delete with a form",
       [&] {
         return delete_form(client, "api/v2.1/x/", {{"a", "b"}}).has_value();
       }},
      {"upload",
       [&] {
         return upload(client, server.base_url() + "upload-api/x", {"text/plain", "x"}).has_value();
       }},
      {"download", [&] { return download(client, server.base_url() + "seafhttp/files/x/a.bin", target).has_value(); }},
  };
  for (const auto& [name, send] : requests) {
    // Without this, front() would keep returning the sign-in request and the later entries would
    // go unchecked.
    server.clear_requests();
    EXPECT_TRUE(send()) << name;
    const auto sent = server.requests();
    // Exactly one request is required: with none, front() would have nothing to return, and with
    // more, the others would not be looked at.
    ASSERT_EQ(sent.size(), 1u) << name;
    EXPECT_EQ(sent.front().header("Accept-Language"), "en") << name;
  }
  fs::remove(target);
}

// Guards the test above: a fake server that answered in English regardless would hide a missing
// header from every other test.
TEST(ServerLanguage, TheFakeServerTranslatesUnlessAskedForEnglish) {
  test::FakeSeafile server;
  test::serve_groups(server);
  // Group 1 is already called Staff, so renaming it to Staff is enough to get the conflict
  // message, without a second group.
  server.with_model([](test::SeafileModel& model) {
    model.users = {{"ann@x.hu", "Ann"}};
    model.groups = {{.id = 1, .name = "Staff", .owner = "ann@x.hu", .members = {"ann@x.hu"}}};
  });
  // The test CA has to be trusted before the HTTP client is created, or the server's certificate
  // would be refused.
  test::TestCa::shared().trust();
  auto http = HttpClient::create(HttpLimits::api());
  ASSERT_TRUE(http);
  // The request is built by hand because the API helpers add Accept-Language: en themselves.
  // nullopt sends no such header at all, which is a different case from asking for Hungarian.
  const auto rename_to_staff = [&](std::optional<std::string> language) {
    HttpRequest request{.method = "PUT",
                        .url = server.base_url() + "api/v2.1/admin/groups/1/",
                        .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                        .body = "name=Staff"};
    if (language) request.headers.emplace_back("Accept-Language", *language);
    auto reply = (*http)->send(request);
    EXPECT_TRUE(reply);
    // The lambda returns a value, so it cannot use ASSERT. Without a reply it gives an empty
    // string, which matches none of the expected messages.
    return reply ? error_msg_text(reply->body) : std::string();
  };
  EXPECT_EQ(rename_to_staff(std::nullopt), "Már van ilyen nevű csoport.");
  EXPECT_EQ(rename_to_staff("hu"), "Már van ilyen nevű csoport.");
  EXPECT_EQ(rename_to_staff("en"), "There is already a group with that name.");
  // A regional tag with a weighted list also counts as asking for English.
  EXPECT_EQ(rename_to_staff("en-GB,en;q=0.9"), "There is already a group with that name.");
  // The check reads the translation as nothing it knows.
  EXPECT_EQ(check_reply(Reply{400, R"({"error_msg":"Már van ilyen nevű csoport."})"}, group_write_check).error().kind(),
            ErrorCode::unexpectedResponse);
}

}  // namespace
}  // namespace tarvane::api
