// The share, link and access commands through the command table: their
// argument checks, offline and before any request, and their work against
// the fake server's share, link, user, group and library endpoints.

#include <gtest/gtest.h>

#include "commands/shares.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_seafile_groups.hpp"
#include "support/fake_seafile_libraries.hpp"
#include "support/fake_seafile_shares.hpp"
#include "support/fake_seafile_users.hpp"

namespace tarvane {
namespace {

using Model = test::SeafileModel;
using test::code_of;

// Gives "" both for a success and for an error without a detail, so an expected "" proves nothing
// about failure; the tests compare code_of beside it.
std::string detail_of(const Result<Json>& result) {
  return !result && result.error().detail() ? *result.error().detail() : "";
}

// The name "ignored" matches no seeded user or group, so an answer that carries "Sales" or "Bob"
// cannot have copied its name from the argument.
Json user_target(const std::string& email) { return {{"kind", "user"}, {"email", email}, {"name", "ignored"}}; }
Json group_target(std::int64_t id) { return {{"kind", "group"}, {"id", id}, {"name", "ignored"}}; }

// Each test starts without a session: SetUp fills the command table and the fake server's model
// but does not connect. A test that needs the server calls connect() first; the others see the
// offline answers.
class SharingCommands : public test::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    register_share_commands(table);
    test::serve_libraries(server);
    test::serve_users(server);
    test::serve_groups(server);
    test::serve_shares(server);
    // The rows are chosen for their gaps. Cy has an empty name, group 77 has a share but no group
    // entry, and r3 is owned by group 3 through its "3@seafile_group" address. Bob reaches r1
    // directly as admin and through Sales as rw, r2 directly as r and through Ops as rw, and r3
    // through his groups alone. Changing a row moves the expected values of several tests.
    server.with_model([](Model& model) {
      model.users = {{"ann@x.hu", "Ann"}, {"bob@x.hu", "Bob"}, {"cy@x.hu", ""}};
      model.groups = {{.id = 3, .name = "Sales", .owner = "ann@x.hu", .members = {"ann@x.hu", "bob@x.hu"}},
                      {.id = 4, .name = "Ops", .owner = "bob@x.hu", .members = {"bob@x.hu"}}};
      model.libraries = {{.id = "r1", .name = "Plans", .owner = "ann@x.hu"},
                         {.id = "r2", .name = "Budget", .owner = "cy@x.hu"},
                         {.id = "r3", .name = "Ops docs", .owner = "3@seafile_group"}};
      model.shares = {{"r1", "user", "bob@x.hu", "admin"},
                      {"r1", "user", "cy@x.hu", "r"},
                      {"r1", "group", "3", "rw"},
                      {"r1", "group", "77", "r"},
                      {"r2", "user", "bob@x.hu", "r"},
                      {"r2", "group", "4", "rw"},
                      {"r3", "group", "4", "r"}};
      // Views fall as i grows (9, 8, 7), so ab1 comes first when sorted by views downwards. The
      // creation times carry +02:00 to show the conversion to UTC: 10:00 becomes 08:00.
      for (int i = 1; i <= 3; ++i) {
        Model::Link link{.token = "ab" + std::to_string(i), .repo_id = "r1", .path = "/f" + std::to_string(i)};
        link.obj_name = "f" + std::to_string(i);
        link.creator_email = "ann@x.hu";
        link.view_cnt = 10 - i;
        link.ctime = "2025-01-0" + std::to_string(i) + "T10:00:00+02:00";
        model.links.push_back(link);
      }
      // The one upload link points at a library that is not in the model, which get_link meets as
      // a detail it cannot assemble. It still counts in the upload listing.
      model.links.push_back({.token = "cd1", .repo_id = "gone", .path = "/in/", .upload = true});
    });
  }

  // Drops the session held in the shared state, so whatever reads the state next finds no
  // connection. The midway test calls it from inside a server handler, while a command is still
  // running.
  void disconnect() { state().session->value.reset(); }
};

// Several rows hold two faults at once to fix which is reported: a blank repoId wins over the
// unknown kind "Group", and the unknown kind "Share" wins over a blank token. Blank text answers
// emptyUsername whichever argument it is, and U+2003 counts as blank too. An unknown word comes
// back as JSON text, so team"1 is quoted with its inner quote escaped. Kinds are not trimmed: "
// share" is refused. A token is trimmed, and ".." is refused even so.
TEST_F(SharingCommands, ArgumentsAreCheckedInOrderBeforeTheConnection) {
  const struct {
    std::string command;
    Json args;
    std::string code;
    std::string detail;
  } cases[] = {
      {"list_library_shares", {{"repoId", " \t"}}, "emptyUsername", ""},
      {"update_library_share",
       {{"repoId", " "}, {"target", {{"kind", "Group"}}}, {"permission", "r"}},
       "emptyUsername",
       ""},
      {"update_library_share",
       {{"repoId", "r1"}, {"target", {{"kind", "group"}}}, {"permission", "r"}},
       "invalidRequestData",
       "id"},
      {"revoke_library_share", {{"repoId", "r1"}, {"target", {{"kind", "user"}}}}, "invalidRequestData", "email"},
      {"revoke_library_share",
       {{"repoId", "r1"}, {"target", {{"kind", "user"}, {"email", "  "}}}},
       "emptyUsername",
       ""},
      {"revoke_library_share",
       {{"repoId", "r1"}, {"target", {{"kind", "team\"1"}}}},
       "invalidRequestData",
       R"("team\"1")"},
      {"list_links", {{"kind", " share"}, {"page", 1}, {"perPage", 25}}, "invalidRequestData", "\" share\""},
      {"list_links",
       {{"kind", "share"}, {"page", 1}, {"perPage", 25}, {"orderBy", "CTIME"}},
       "invalidRequestData",
       "\"CTIME\""},
      {"list_links",
       {{"kind", "share"}, {"page", 1}, {"perPage", 25}, {"orderBy", "ctime"}, {"direction", "up"}},
       "invalidRequestData",
       "\"up\""},
      {"get_link", {{"kind", "Share"}, {"token", " "}}, "invalidRequestData", "\"Share\""},
      {"get_link", {{"kind", "share"}, {"token", " \n"}}, "emptyUsername", ""},
      {"revoke_link", {{"kind", "upload"}, {"token", " .. "}}, "invalidRequestData", "token"},
      {"list_user_access", {{"email", "\u2003"}}, "emptyUsername", ""},
      // With the arguments taken, only the missing connection is left.
      {"list_links",
       {{"kind", "share"}, {"page", 1}, {"perPage", 25}, {"direction", "up"}},
       "notConnectedToServer",
       ""},
      {"revoke_library_share", {{"repoId", "r1"}, {"target", group_target(3)}}, "notConnectedToServer", ""},
  };
  for (const auto& c : cases) {
    auto result = call(c.command, c.args);
    EXPECT_EQ(code_of(result), c.code) << c.command << " " << c.args.dump();
    EXPECT_EQ(detail_of(result), c.detail) << c.command << " " << c.args.dump();
  }
  // No row may have caused a request. An argument fault therefore has to be found locally, before
  // a session is looked for.
  EXPECT_TRUE(server.requests().empty());
  // Values of the wrong JSON type, a text where the id is a number and a negative page, have to be
  // refused with some text; its wording is left open here.
  EXPECT_NE(refusal_of("revoke_library_share", {{"repoId", "r1"}, {"target", {{"kind", "group"}, {"id", "3"}}}}), "");
  EXPECT_NE(refusal_of("list_links", {{"kind", "share"}, {"page", -1}, {"perPage", 25}}), "");
}

// The listing succeeds even without a session and carries the failure inside each half, unlike
// revoke_library_share, which answers notConnectedToServer as its own error.
TEST_F(SharingCommands, OfflineListingAnswersTwoEmptyHalves) {
  auto listed = call("list_library_shares", {{"repoId", "r1"}});
  ASSERT_TRUE(listed) << code_of(listed);
  EXPECT_EQ((*listed)["users"], Json::array());
  EXPECT_EQ((*listed)["groupsError"]["code"], "notConnectedToServer");
  EXPECT_EQ((*listed)["usersError"]["code"], "notConnectedToServer");
}

TEST_F(SharingCommands, ListingReadsBothHalvesAndAFailedHalfStaysInside) {
  connect();
  // The blanks around the id are trimmed before the request is built, as the repo_id=r1 of both
  // targets below shows.
  auto listed = call("list_library_shares", {{"repoId", "  r1 "}});
  ASSERT_TRUE(listed) << code_of(listed);
  // Comparing dumps fixes the order of the members as well as their values. Cy's empty name is
  // replaced by "cy", the part of the address before the @, and group 77, which has no entry among
  // the groups, is shown as "--".
  EXPECT_EQ(listed->dump(), Json::parse(R"({
    "users":[{"target":{"kind":"user","email":"bob@x.hu","name":"Bob"},"permission":"admin"},
             {"target":{"kind":"user","email":"cy@x.hu","name":"cy"},"permission":"r"}],
    "groups":[{"target":{"kind":"group","id":3,"name":"Sales"},"permission":"rw"},
              {"target":{"kind":"group","id":77,"name":"--"},"permission":"r"}],
    "usersError":null,"groupsError":null})")
                                .dump());
  // The requests are compared by position, so the user half has to be sent before the group half.
  // The path %2F is the library's root.
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/api/v2.1/admin/shares/?repo_id=r1&share_type=user&path=%2F");
  EXPECT_EQ(requests[1].target, "/api/v2.1/admin/shares/?repo_id=r1&share_type=group&path=%2F");

  // The user half fails, the group half is read all the same.
  server.route("GET", "/api/v2\\.1/admin/shares/", [](const httplib::Request& request, httplib::Response& response) {
    // Both halves ask the same path and differ in share_type alone, so the handler has to look at
    // the query to fail one and serve the other.
    response.status = request.get_param_value("share_type") == "user" ? 403 : 200;
    response.set_content(response.status == 403 ? R"({"error_msg":"Permission denied."})"
                                                : R"([{"group_id":9,"permission":"r","is_admin":false}])",
                         "application/json");
  });
  listed = call("list_library_shares", {{"repoId", "r1"}});
  ASSERT_TRUE(listed);
  // The failed half keeps an empty array beside its error, so a reader can walk "users" without
  // asking first whether the read worked.
  EXPECT_EQ((*listed)["users"], Json::array());
  EXPECT_EQ((*listed)["usersError"]["code"], "shareManagementNotPermitted");
  EXPECT_EQ((*listed)["groups"].size(), 1u);
  EXPECT_TRUE((*listed)["groupsError"].is_null());
}

// Covers the accepted levels first and then the refusals, since the later cases rely on group 3
// still having its share of r1.
TEST_F(SharingCommands, ALevelChangeAndItsUndoSendTheCodesExactly) {
  connect();
  auto changed = call("update_library_share", {{"repoId", "r1"}, {"target", group_target(3)}, {"permission", "r"}});
  ASSERT_TRUE(changed) << code_of(changed) << detail_of(changed);
  // The answer holds the target with the name "Sales" from the model, not the "ignored" sent in,
  // and the level now in force.
  EXPECT_EQ(changed->dump(), R"({"target":{"kind":"group","id":3,"name":"Sales"},"permission":"r"})");
  EXPECT_EQ(server.last_request().body, "repo_id=r1&path=%2F&share_type=group&share_to=3&permission=r");

  auto admin =
      call("update_library_share", {{"repoId", "r1"}, {"target", user_target(" cy@x.hu ")}, {"permission", "admin"}});
  ASSERT_TRUE(admin);
  EXPECT_EQ((*admin)["permission"], "admin");
  EXPECT_EQ(server.last_request().body, "repo_id=r1&path=%2F&share_type=user&share_to=cy%40x.hu&permission=admin");

  // Levels are matched with their case, so "RW" is invalid. The two missing shares differ: group
  // 12 does not exist at all, while group 4 exists and holds shares of r2 and r3 but none of r1,
  // which gives shareNotFound without a detail.
  const struct {
    Json target;
    std::string permission;
    std::string code;
    std::string detail;
  } refused[] = {
      {group_target(3), "RW", "invalidSharePermission", "permission invalid."},
      {user_target("nobody@x.hu"), "r", "shareTargetNotFound", "User nobody@x.hu not found."},
      {group_target(12), "r", "shareTargetNotFound", "Group 12 not found"},
      {group_target(4), "r", "shareNotFound", ""},
  };
  for (const auto& c : refused) {
    auto result = call("update_library_share", {{"repoId", "r1"}, {"target", c.target}, {"permission", c.permission}});
    EXPECT_EQ(code_of(result), c.code) << c.target.dump();
    EXPECT_EQ(detail_of(result), c.detail);
  }
  EXPECT_EQ(
      code_of(call("update_library_share", {{"repoId", "nope"}, {"target", group_target(3)}, {"permission", "r"}})),
      "libraryNotFound");
}

// Looks at the request body and at the model afterwards, because a null answer alone would not
// show that the row has gone.
TEST_F(SharingCommands, RevokingRemovesTheShareAndAnswersNull) {
  connect();
  auto revoked = call("revoke_library_share", {{"repoId", "r1"}, {"target", user_target("bob@x.hu")}});
  ASSERT_TRUE(revoked) << code_of(revoked);
  EXPECT_TRUE(revoked->is_null());
  EXPECT_EQ(server.last_request().body, "repo_id=r1&path=%2F&share_type=user&share_to=bob%40x.hu");
  // Both fields have to match: Bob's share of r2 stays in the model, so a test on the address
  // alone would find it and fail.
  const bool gone = server.with_model([](Model& model) {
    return std::none_of(model.shares.begin(), model.shares.end(),
                        [](const auto& s) { return s.repo_id == "r1" && s.target == "bob@x.hu"; });
  });
  EXPECT_TRUE(gone);
  // Group 3 still has its share of r1 here, so the error can come only from this canned 404, which
  // has to be told apart from a missing share.
  server.reply("DELETE", "/api/v2.1/admin/shares/", 404, R"({"error_msg":"Folder / not found."})");
  EXPECT_EQ(code_of(call("revoke_library_share", {{"repoId", "r1"}, {"target", group_target(3)}})), "folderNotFound");
}

// An order without a direction is sent as descending. The count 3 is the number of share links in
// all, not the 2 that fit on this page.
TEST_F(SharingCommands, LinkPagesEchoTheRequestAndPassTheOrderOn) {
  connect();
  auto page = call("list_links", {{"kind", "share"}, {"page", 1}, {"perPage", 2}, {"orderBy", "view_cnt"}});
  ASSERT_TRUE(page) << code_of(page) << detail_of(page);
  EXPECT_EQ(server.last_request().target,
            "/api/v2.1/admin/share-links/?page=1&per_page=2&order_by=view_cnt&direction=desc");
  EXPECT_EQ((*page)["count"], 3);
  EXPECT_EQ((*page)["perPage"], 2);
  EXPECT_EQ((*page)["links"][0].dump(),
            R"({"name":"f1","token":"ab1","creatorEmail":"ann@x.hu","creatorName":"Ann",)"
            R"("ctime":"2025-01-01T08:00:00+00:00","viewCnt":9,"expireDate":null,"isExpired":false})");

  // Without orderBy the direction is neither checked nor sent, so even "sideways" passes. The one
  // upload link lies on page 1: page 3 has no rows, yet the count stays 1.
  auto past_end = call("list_links", {{"kind", "upload"}, {"page", 3}, {"perPage", 25}, {"direction", "sideways"}});
  ASSERT_TRUE(past_end);
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/upload-links/?page=3&per_page=25");
  EXPECT_EQ(past_end->dump(), R"({"links":[],"count":1,"page":3,"perPage":25})");
}

TEST_F(SharingCommands, LinkDetailsAndRevocation) {
  connect();
  // The token is trimmed before it becomes part of the path. Library name and file flag come with
  // the detail: ab2 points at /f2 in r1, hence "Plans" and not a folder.
  auto detail = call("get_link", {{"kind", "share"}, {"token", " ab2 "}});
  ASSERT_TRUE(detail) << code_of(detail) << detail_of(detail);
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/share-links/ab2/");
  EXPECT_EQ((*detail)["repoName"], "Plans");
  EXPECT_EQ((*detail)["isDir"], false);
  EXPECT_EQ((*detail)["link"], "https://seafile.example.com/d/ab2/");
  // The upload link's library is gone: the server cannot assemble it.
  EXPECT_EQ(code_of(call("get_link", {{"kind", "upload"}, {"token", "cd1"}})), "linkDetailUnavailable");
  EXPECT_EQ(code_of(call("get_link", {{"kind", "share"}, {"token", "abcdef"}})), "shareLinkNotFound");
  // A token that is not hex never reaches the endpoint: an HTML 404.
  EXPECT_EQ(code_of(call("get_link", {{"kind", "share"}, {"token", "a/b?"}})), "shareLinkNotFound");
  // The slash and the question mark are percent-encoded. Left bare, they would split the token
  // into path segments and start a query, and the request would reach another endpoint.
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/share-links/a%2Fb%3F/");

  auto revoked = call("revoke_link", {{"kind", "share"}, {"token", "ab1"}});
  ASSERT_TRUE(revoked);
  EXPECT_TRUE(revoked->is_null());
  EXPECT_EQ(server.last_request().method, "DELETE");
  // Four links were seeded, three for sharing and one for upload, so one revocation leaves three.
  EXPECT_EQ(server.with_model([](Model& model) { return model.links.size(); }), 3u);
  // The server answers success for a token it does not know.
  EXPECT_EQ(code_of(call("revoke_link", {{"kind", "share"}, {"token", "ab1"}})), "ok");
}

// A sign-in page of a proxy in front of the server answers 200 for every
// write: not one of them was carried out.
TEST_F(SharingCommands, AWriteAnsweredWithAnHtmlPageIsNotTakenAsDone) {
  connect();
  // Each write would succeed on the seeded model: Bob's and group 3's shares of r1 and the link
  // ab1 all exist. The page put in the way is thus the sole cause of the failure.
  const struct {
    std::string command;
    Json args;
    std::string method;
  } writes[] = {
      {"revoke_library_share", {{"repoId", "r1"}, {"target", user_target("bob@x.hu")}}, "DELETE"},
      {"update_library_share", {{"repoId", "r1"}, {"target", group_target(3)}, {"permission", "r"}}, "PUT"},
      {"revoke_link", {{"kind", "share"}, {"token", "ab1"}}, "DELETE"},
  };
  for (const auto& write : writes) {
    // Faults are cleared on each turn so that just the one for this method is in force. Its body
    // starts with a blank and a newline, so the markup is not at the very first byte.
    server.clear_faults();
    server.add_fault(write.method, ".*", {.status = 200, .body = " \n<html><body>Sign in</body></html>"});
    EXPECT_EQ(code_of(call(write.command, write.args)), "responseNotJson") << write.command << " " << write.args;
  }
}

// The order of the requests is part of what is fixed: owned libraries, libraries shared to the
// user, the user's level in each of those, the groups, then the libraries of each group.
TEST_F(SharingCommands, AccessReadsFiveSourcesOneAtATime) {
  connect();
  auto access = call("list_user_access", {{"email", " bob@x.hu "}});
  ASSERT_TRUE(access) << code_of(access);
  std::vector<std::string> targets;
  for (const auto& request : server.requests()) targets.push_back(request.target);
  // The two shares requests come from the answer before them, one for r1 and one for r2, because
  // that list names the libraries and the level is looked up apart. Likewise the groups answer
  // leads to the requests for groups 3 and 4. The blanks around the address are gone and its @ is
  // encoded.
  EXPECT_EQ(targets, (std::vector<std::string>{
                         "/api/v2.1/admin/libraries/?owner=bob%40x.hu",
                         "/api/v2.1/admin/users/bob%40x.hu/beshared-repos/",
                         "/api/v2.1/admin/shares/?repo_id=r1&share_type=user&path=%2F",
                         "/api/v2.1/admin/shares/?repo_id=r2&share_type=user&path=%2F",
                         "/api/v2.1/admin/users/bob%40x.hu/groups/",
                         "/api/v2.1/admin/groups/3/libraries/",
                         "/api/v2.1/admin/groups/4/libraries/",
                     }));
  const Json& rows = (*access)["libraries"];
  // Ways to the same library are merged into one row. For r1 the direct admin share and the rw
  // share through group 3 give two paths, and admin is the strongest. In r2 the direct path comes
  // first, so paths[1] is the one through Ops, which Bob owns.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["repoId"], "r1");
  EXPECT_EQ(rows[0]["strongest"].dump(), R"({"kind":"exactly","permission":"admin"})");
  EXPECT_EQ(rows[0]["paths"].size(), 2u);
  EXPECT_EQ(rows[1]["repoId"], "r2");
  EXPECT_EQ(rows[1]["paths"][1].dump(),
            R"({"kind":"viaGroup","groupId":4,"groupName":"Ops","permission":"rw","isGroupOwner":true})");
  EXPECT_EQ(rows[2]["repoId"], "r3");
  EXPECT_TRUE((*access)["groupsError"].is_null());
}

TEST_F(SharingCommands, ADisconnectMidwayFailsOnlyTheLaterSources) {
  connect();
  // The shared-to-user read is the last one that still finds a session.
  server.route("GET", "/api/v2\\.1/admin/users/[^/]+/beshared-repos/",
               [this](const httplib::Request&, httplib::Response& response) {
                 // The session goes before this answer is written, so the read already under way
                 // still completes and its library is kept.
                 disconnect();
                 response.set_content(R"({"repo_list":[{"id":"r1","name":"Plans","owner_name":"Ann"}]})",
                                      "application/json");
               });
  auto access = call("list_user_access", {{"email", "bob@x.hu"}});
  ASSERT_TRUE(access) << code_of(access);
  // Owned and shared-to-user are the two that went out; the later sources fail without a request.
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE((*access)["besharedError"].is_null());
  EXPECT_EQ((*access)["permissionLookupError"]["code"], "notConnectedToServer");
  EXPECT_EQ((*access)["groupsError"]["code"], "notConnectedToServer");
  // With the level lookup failed, the direct path stays with a null permission and the strongest
  // level is "unknown", so the library is neither dropped nor given a guessed level.
  EXPECT_EQ((*access)["libraries"].dump(),
            R"([{"repoId":"r1","name":"Plans","ownerName":"Ann","paths":[{"kind":"directShare","permission":null}],)"
            R"("strongest":{"kind":"unknown"}}])");

  // Started without any session, the command still succeeds: the first source reports its error
  // and the list is empty.
  auto offline = call("list_user_access", {{"email", "bob@x.hu"}});
  ASSERT_TRUE(offline);
  EXPECT_EQ((*offline)["ownedError"]["code"], "notConnectedToServer");
  EXPECT_EQ((*offline)["libraries"], Json::array());
}

}  // namespace
}  // namespace tarvane
