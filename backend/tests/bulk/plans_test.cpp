// The two plan commands against the fake server: what they read, in which
// order and one at a time, and the plans they assemble from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "bulk_fixture.hpp"

namespace tarvane::bulk_test {
namespace {

using namespace std::chrono_literals;

// Checks plans from two sides: the JSON the command returns and the requests the fake server
// recorded. The request log keeps growing, so a test that plans several times must clear it before
// counting.
class BulkPlans : public BulkFixture {
 protected:
  // Keeps the order in which the server recorded the requests, with targets still percent-encoded,
  // so a test can compare whole sequences.
  std::vector<std::string> targets() {
    std::vector<std::string> out;
    for (const auto& request : server.requests()) out.push_back(request.method + " " + request.target);
    return out;
  }

  // The label has spaces on both sides so that tests can see it is kept as given, while the email
  // is trimmed. A refused plan is recorded as a failure and returned as null JSON.
  Json plan_for(const std::string& email, const Json& new_owner = nullptr, bool reshare = false) {
    auto plan = call("plan_offboarding",
                     {{"email", email}, {"targetLabel", " Label "}, {"newOwner", new_owner}, {"reshare", reshare}});
    EXPECT_TRUE(plan) << plan.error().message();
    return plan ? *plan : Json();
  }

  // The account's own link lists fail, so the scan of the whole server runs.
  void fail_own_link_lists() {
    // One pattern covers both kinds of link under any account, but not the server-wide lists,
    // whose paths have no user part.
    server.add_fault("GET", "/api/v2\\.1/admin/users/.*/(share|upload)-links/", test::Fault{.status = 500});
  }

  // A link list of `kind` whose every page holds one link of the leaver (its
  // creator in lower case, as the server lists it) and one of someone else.
  void serve_link_pages(const std::string& kind, std::uint64_t count) {
    // The two kinds of list differ in the key of the array and in the key that names a link.
    const std::string list_key = kind == "share-links" ? "share_link_list" : "upload_link_list";
    const std::string name_key = kind == "share-links" ? "obj_name" : "path";
    // Captured by value, because the handler runs after this function has returned.
    server.route("GET", "/api/v2\\.1/admin/" + kind + "/",
                 [=](const httplib::Request& request, httplib::Response& response) {
                   // The page number becomes part of each token, so `t2` proves that page 2 was
                   // read. `count` is only the total the server claims: each page holds two links
                   // whatever it says, which lets a test ask for thousands without building them.
                   const std::string page = request.get_param_value("page");
                   Json list = Json::array(
                       {Json{{"token", "t" + page}, {name_key, "n" + page}, {"creator_email", "erik.nagy@example.com"}},
                        Json{{"token", "o" + page}, {"creator_email", "anna.kovacs@example.com"}}});
                   response.set_content(Json{{list_key, list}, {"count", count}}.dump(), "application/json");
                 });
  }

  // Callers include `?page=` in the fragment, so it matches the server-wide scan and not the
  // account's own lists.
  std::size_t count_requests(const std::string& fragment) {
    const auto all = targets();
    return static_cast<std::size_t>(
        std::ranges::count_if(all, [&](const std::string& t) { return t.find(fragment) != std::string::npos; }));
  }
};

Json step(const std::string& text) { return Json::parse(text); }

TEST_F(BulkPlans, OffboardingReadsInOrderAndPlansEveryChange) {
  connect();
  // The spaces and the tab around the address are removed and its capitals are kept, both in the
  // requests and in the plan.
  const Json plan = plan_for("  Erik.Nagy@example.com\t", "bence.toth@example.com", true);
  // Both of the account's own link lists answer here, so no server-wide scan follows them.
  EXPECT_EQ(targets(), (std::vector<std::string>{
                           "GET /api/v2.1/admin/users/Erik.Nagy%40example.com/groups/",
                           "GET /api/v2.1/admin/users/Erik.Nagy%40example.com/beshared-repos/",
                           "GET /api/v2.1/admin/libraries/?owner=Erik.Nagy%40example.com",
                           "GET /api/v2.1/admin/users/Erik.Nagy%40example.com/share-links/",
                           "GET /api/v2.1/admin/users/Erik.Nagy%40example.com/upload-links/",
                       }));
  EXPECT_EQ(plan["kind"], "offboarding");
  EXPECT_EQ(plan["targetEmail"], "Erik.Nagy@example.com");
  EXPECT_EQ(plan["targetLabel"], " Label ");
  // Steps follow the order of the reads: groups, shares, transfers, share links, upload links.
  // Deactivation closes the plan.
  EXPECT_EQ(
      plan["steps"],
      Json::array({
          step(R"({"kind":"removeFromGroup","groupId":3,"groupName":"Marketing"})"),
          step(R"({"kind":"removeFromGroup","groupId":4,"groupName":"Design team"})"),
          step(R"({"kind":"removeFromGroup","groupId":5,"groupName":"Logistics"})"),
          step(
              R"({"kind":"revokeShare","repoId":"6f1c0a52-41d3-4b7e-9a10-000000000004","repoName":"Contracts archive"})"),
          step(
              R"({"kind":"transferLibrary","repoId":"6f1c0a52-41d3-4b7e-9a10-000000000031","repoName":"Erik's archive",)"
              R"("newOwner":"bence.toth@example.com","reshare":true})"),
          step(R"({"kind":"revokeLink","linkKind":"share","token":"e1a0000000000000000001","name":"handover"})"),
          step(R"({"kind":"revokeLink","linkKind":"share","token":"e1a0000000000000000002","name":"inventory.xlsx"})"),
          step(R"({"kind":"revokeLink","linkKind":"upload","token":"e1a0000000000000000003","name":"/incoming/"})"),
          step(R"({"kind":"deactivate"})"),
      }));
  // The warning does not hold anything back: all three groups still have their removal step above.
  EXPECT_EQ(plan["warnings"], Json::array({"bulk.warnGroupOwner"}));
  EXPECT_EQ(plan["ownedLibraries"],
            Json::parse(R"([{"repoId":"6f1c0a52-41d3-4b7e-9a10-000000000031","name":"Erik's archive"}])"));
  EXPECT_EQ(plan["groupLibraries"], Json::array());

  // Without a new owner nothing is transferred, but the libraries are listed.
  const Json kept = plan_for(test::leaver_email, nullptr, true);
  EXPECT_EQ(std::ranges::count_if(kept["steps"], [](const Json& s) { return s["kind"] == "transferLibrary"; }), 0);
  EXPECT_EQ(kept["ownedLibraries"].size(), 1u);
  // The account itself as the new owner is taken.
  const Json self = plan_for(test::leaver_email, test::leaver_email);
  // Index 4 is the transfer, after three group removals and one revoked share.
  EXPECT_EQ(self["steps"][4]["newOwner"], test::leaver_email);
}

// Nothing connects in this test, so the errors also show the order of the checks: a blank address
// or a malformed new owner is reported before the missing connection is.
TEST_F(BulkPlans, RefusalsComeBeforeAnyRead) {
  EXPECT_EQ(code_of(call("plan_offboarding",
                         {{"email", " \t"}, {"targetLabel", ""}, {"newOwner", nullptr}, {"reshare", false}})),
            "emptyUsername");
  EXPECT_EQ(code_of(call("plan_onboarding", {{"email", " "}, {"targetLabel", ""}, {"groups", Json::array()}})),
            "emptyUsername");
  EXPECT_EQ(code_of(call("plan_offboarding",
                         {{"email", "a@x.hu"}, {"targetLabel", ""}, {"newOwner", "nobody"}, {"reshare", false}})),
            "invalidEmail");
  // This group address is accepted as a new owner: the refusal is about the connection, not about
  // the email as it was for `nobody`.
  EXPECT_EQ(
      code_of(call("plan_offboarding",
                   {{"email", "a@x.hu"}, {"targetLabel", ""}, {"newOwner", "3@seafile_group"}, {"reshare", false}})),
      "notConnectedToServer");
  EXPECT_EQ(code_of(call("plan_onboarding", {{"email", "a@x.hu"}, {"targetLabel", ""}, {"groups", Json::array()}})),
            "notConnectedToServer");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(BulkPlans, EveryReadFailingLeavesOneWarningEachAndOneRequestInFlight) {
  connect();
  // Atomic because the handler runs on the server's threads while the test waits for the plan.
  std::atomic<int> in_flight{0};
  std::atomic<int> most{0};
  server.route("GET", ".*", [&](const httplib::Request&, httplib::Response& response) {
    most = std::max(most.load(), ++in_flight);
    // Holding each request for a while gives an overlapping one time to arrive and push the peak
    // above 1.
    std::this_thread::sleep_for(20ms);
    --in_flight;
    response.status = 500;
    response.set_content("{}", "application/json");
  });
  const Json plan = plan_for(test::leaver_email);
  EXPECT_EQ(most.load(), 1);
  // Five requests failed but there are four warnings, because both kinds of link share one.
  EXPECT_EQ(plan["warnings"], Json::array({"bulk.warnGroupsFailed", "bulk.warnSharesFailed", "bulk.warnOwnedFailed",
                                           "bulk.warnLinksFailed"}));
  // Deactivation needs nothing from the reads, so it is planned even when all of them fail.
  EXPECT_EQ(plan["steps"], Json::array({step(R"({"kind":"deactivate"})")}));
  EXPECT_EQ(plan["ownedLibraries"], Json::array());
  // The own share-link list failed and so did the first page of the scan:
  // nothing further was asked.
  EXPECT_EQ(targets().back(), "GET /api/v2.1/admin/share-links/?page=1&per_page=100");
  // The five are groups, shares, owned libraries, the account's own share links and the first scan
  // page. The upload links were not asked for at all.
  EXPECT_EQ(targets().size(), 5u);
}

// A page holds 100 links and each kind is read for at most 50 pages. A count of 101 therefore
// takes 2 pages and 5000 exactly 50, while 5001 would need a 51st and is marked as truncated. Even
// a count of 0 costs one page, since the count arrives with it.
TEST_F(BulkPlans, TheLinkScanStopsByCountAndMarksTruncation) {
  connect();
  fail_own_link_lists();
  struct Case {
    std::uint64_t share_count;
    std::uint64_t upload_count;
    std::size_t share_pages;
    std::size_t upload_pages;
    bool truncated;
  };
  // The last case passes the limit for both kinds: each still gets its own 50 pages, but the
  // warning appears once.
  const std::vector<Case> cases = {
      {0, 0, 1, 1, false},     {100, 101, 1, 2, false}, {5'000, 0, 50, 1, false},
      {5'001, 0, 50, 1, true}, {0, 5'001, 1, 50, true}, {9'999, 6'000, 50, 50, true},
  };
  for (const Case& c : cases) {
    // Without this the counts below would include the requests of earlier cases.
    server.clear_requests();
    serve_link_pages("share-links", c.share_count);
    serve_link_pages("upload-links", c.upload_count);
    const Json plan = plan_for(test::leaver_email);
    EXPECT_EQ(count_requests("/admin/share-links/?page="), c.share_pages) << c.share_count;
    EXPECT_EQ(count_requests("/admin/upload-links/?page="), c.upload_pages) << c.upload_count;
    EXPECT_EQ(plan["warnings"], c.truncated ? Json::array({"bulk.warnGroupOwner", "bulk.warnLinksTruncated"})
                                            : Json::array({"bulk.warnGroupOwner"}));
    // One revocation per page: the leaver's link, matched although the
    // server lists its creator in lower case; the other creator's is left.
    const auto revocations =
        std::ranges::count_if(plan["steps"], [](const Json& s) { return s["kind"] == "revokeLink"; });
    // Holds for a count of 0 as well: the first page is used whatever total it claims, so the
    // first case plans two revocations.
    EXPECT_EQ(static_cast<std::size_t>(revocations), c.share_pages + c.upload_pages);
  }
  // Share links first, in page order, then upload links.
  server.clear_requests();
  // 150 links take two pages and 1 takes one, hence the tokens t1 and t2 for shares and t1 for
  // uploads.
  serve_link_pages("share-links", 150);
  serve_link_pages("upload-links", 1);
  const Json plan = plan_for(test::leaver_email);
  std::vector<std::string> tokens;
  for (const Json& s : plan["steps"]) {
    if (s["kind"] == "revokeLink")
      tokens.push_back(s["linkKind"].get<std::string>() + ":" + s["token"].get<std::string>());
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"share:t1", "share:t2", "upload:t1"}));
  // Indexes 0 to 2 are the group, share and library reads. The scan for share links starts right
  // after their own list fails, before the upload links are tried.
  EXPECT_EQ(targets()[3], "GET /api/v2.1/admin/users/Erik.Nagy%40example.com/share-links/");
  EXPECT_EQ(targets()[4], "GET /api/v2.1/admin/share-links/?page=1&per_page=100");
}

// The share scan succeeds and finds the leaver's links on both of its pages, then the first upload
// page fails. A partial result is not used: no link is revoked, and the warning says that the
// links failed.
TEST_F(BulkPlans, AFailedScanPageDropsTheLinksOfBothKinds) {
  connect();
  fail_own_link_lists();
  serve_link_pages("share-links", 150);
  server.add_fault("GET", "/api/v2\\.1/admin/upload-links/", test::Fault{.status = 500});
  const Json plan = plan_for(test::leaver_email);
  EXPECT_EQ(std::ranges::count_if(plan["steps"], [](const Json& s) { return s["kind"] == "revokeLink"; }), 0);
  EXPECT_EQ(plan["warnings"], Json::array({"bulk.warnGroupOwner", "bulk.warnLinksFailed"}));
  EXPECT_EQ(targets().back(), "GET /api/v2.1/admin/upload-links/?page=1&per_page=100");
}

TEST_F(BulkPlans, OnlyTheKindWhoseOwnListFailsIsScanned) {
  connect();
  // A file link of the leaver in a library that is gone: the server fails
  // his own share-link list, and the plan falls back on the scan for it.
  server.with_model([](test::SeafileModel& model) {
    test::SeafileModel::Link lost;
    lost.token = "e1a0000000000000000009";
    lost.repo_id = "6f1c0a52-41d3-4b7e-9a10-999999999999";
    lost.obj_name = "lost.pdf";
    lost.path = "/lost.pdf";
    lost.creator_email = test::leaver_email;
    model.links.push_back(lost);
  });
  const Json plan = plan_for(test::leaver_email);
  // The upload links still come from the account's own list, so they are not scanned.
  EXPECT_EQ(count_requests("/admin/share-links/?page="), 1u);
  EXPECT_EQ(count_requests("/admin/upload-links/?page="), 0u);
  std::vector<std::string> tokens;
  for (const Json& s : plan["steps"]) {
    if (s["kind"] == "revokeLink") tokens.push_back(s["token"]);
  }
  // The scan returns the lost link along with the two ordinary share links, and the upload link
  // follows from its own list. As the fallback worked, no link warning is given.
  EXPECT_EQ(tokens, (std::vector<std::string>{"e1a0000000000000000001", "e1a0000000000000000002",
                                              "e1a0000000000000000009", "e1a0000000000000000003"}));
  EXPECT_EQ(plan["warnings"], Json::array({"bulk.warnGroupOwner"}));
}

TEST_F(BulkPlans, AGroupListWithAnUnknownRoleFailsAsAWhole) {
  connect();
  // The first entry is valid and only the second has a role that is not known. Group 3 is dropped
  // with it, so the plan never shows a partial membership list as if it were complete.
  server.reply("GET", "/api/v2\\.1/admin/users/[^/]+/groups/", 200,
               R"({"group_list":[{"id":3,"name":"Marketing","role":"Member"},{"id":4,"name":"X","role":"Guest"}]})");
  const Json plan = plan_for(test::leaver_email);
  EXPECT_EQ(std::ranges::count_if(plan["steps"], [](const Json& s) { return s["kind"] == "removeFromGroup"; }), 0);
  // Groups are read first, so their warning leads the list.
  EXPECT_EQ(plan["warnings"][0], "bulk.warnGroupsFailed");
}

TEST_F(BulkPlans, OnboardingReadsEachPickAndPreviewsItsLibraries) {
  connect();
  // Adds a share to group 3 whose permission is neither `r` nor `rw`, and a group without
  // libraries, to set an empty preview apart from a failed one.
  server.with_model([](test::SeafileModel& model) {
    model.shares.push_back({"6f1c0a52-41d3-4b7e-9a10-000000000005", "group", "3", "cloud-edit"});
    model.groups.push_back(test::SeafileModel::Group{8, "Empty", "anna.kovacs@example.com", {}, {}});
  });
  // The picks hold an unknown key, a group the server does not have, and group 3 twice. The key is
  // ignored, and duplicates are kept: group 3 is read, planned and previewed once for each pick.
  auto plan = call("plan_onboarding", {{"email", " dora@example.com "},
                                       {"targetLabel", " Dóra "},
                                       {"groups", Json::parse(R"([{"groupId":3,"groupName":"Marketing","extra":1},
                                                                  {"groupId":404,"groupName":"Gone"},
                                                                  {"groupId":8,"groupName":"Empty"},
                                                                  {"groupId":3,"groupName":"Marketing"}])")}});
  ASSERT_TRUE(plan) << plan.error().message();
  EXPECT_EQ(targets(), (std::vector<std::string>{
                           "GET /api/v2.1/admin/groups/3/libraries/", "GET /api/v2.1/admin/groups/404/libraries/",
                           "GET /api/v2.1/admin/groups/8/libraries/", "GET /api/v2.1/admin/groups/3/libraries/"}));
  EXPECT_EQ((*plan)["kind"], "onboarding");
  EXPECT_EQ((*plan)["targetEmail"], "dora@example.com");
  EXPECT_EQ((*plan)["targetLabel"], " Dóra ");
  // Group 404 still gets its step: a failed preview costs only the preview, not the membership
  // change.
  EXPECT_EQ((*plan)["steps"], Json::parse(R"([{"kind":"addToGroup","groupId":3,"groupName":"Marketing"},
                                                {"kind":"addToGroup","groupId":404,"groupName":"Gone"},
                                                {"kind":"addToGroup","groupId":8,"groupName":"Empty"},
                                                {"kind":"addToGroup","groupId":3,"groupName":"Marketing"}])"));
  const Json marketing = Json::parse(R"({"groupId":3,"groupName":"Marketing","libraries":[
      {"name":"Contracts archive","permission":"rw"},{"name":"Customer 7","permission":"r"},
      {"name":"Design drafts","permission":"cloud-edit"}],"failed":false})");
  // Groups 404 and 8 both show no libraries, and only `failed` tells them apart.
  EXPECT_EQ(
      (*plan)["groupLibraries"],
      Json::array({marketing, Json::parse(R"({"groupId":404,"groupName":"Gone","libraries":[],"failed":true})"),
                   Json::parse(R"({"groupId":8,"groupName":"Empty","libraries":[],"failed":false})"), marketing}));
  EXPECT_EQ((*plan)["warnings"], Json::array({"bulk.warnGroupPreviewFailed"}));
  EXPECT_EQ((*plan)["ownedLibraries"], Json::array());

  server.clear_requests();
  // Choosing no groups is valid and gives a plan without steps; with nothing to preview, no
  // request is sent.
  auto empty = call("plan_onboarding", {{"email", "dora@example.com"}, {"targetLabel", ""}, {"groups", Json::array()}});
  ASSERT_TRUE(empty);
  EXPECT_EQ((*empty)["steps"], Json::array());
  EXPECT_EQ((*empty)["warnings"], Json::array());
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tarvane::bulk_test
