// The sharing map against the fake server: the library pages it reads and
// where it stops, the share reads it runs six at a time, the progress it
// sends, and the order of its rows and failures.

#include <gtest/gtest.h>

#include <mutex>

#include "commands/share_map.hpp"
#include "commands/shares.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_seafile_libraries.hpp"
#include "support/fake_seafile_shares.hpp"
#include "support/fake_seafile_throttle.hpp"

namespace tarvane {
namespace {

using Model = test::SeafileModel;
using test::code_of;
using namespace std::chrono_literals;

// Keeps each progress message as parsed JSON in order of arrival, so that tests can look at the
// whole sequence once the command has returned.
class Recorder : public ChannelSink {
 public:
  // The lock is needed because share reads run in parallel and progress may be reported from more
  // than one thread. The channel id is ignored, since each recorder serves one channel.
  bool send(std::uint64_t, std::string message) override {
    std::lock_guard lock(mutex);
    messages.push_back(Json::parse(message));
    return true;
  }
  std::mutex mutex;
  std::vector<Json> messages;
};

// These are paths without a query: they are matched against request.path, while the query is
// checked through request.target.
const std::string libraries_path = "/api/v2.1/admin/libraries/";
const std::string shares_path = "/api/v2.1/admin/shares/";

class ShareMapCommand : public test::CommandFixture {
 protected:
  // The base fixture is set up first, because the steps after it use its table and server. Both
  // fake endpoints are in place before the session is connected.
  void SetUp() override {
    CommandFixture::SetUp();
    register_share_commands(table);
    test::serve_libraries(server);
    test::serve_shares(server);
    connect();
  }

  // Ids run from r1 and names from L1, so index i in the model holds library r(i+1). No shares are
  // added, so reads for these libraries find nothing to list.
  void add_libraries(int count) {
    server.with_model([count](Model& model) {
      for (int i = 1; i <= count; ++i) {
        model.libraries.push_back({.id = "r" + std::to_string(i), .name = "L" + std::to_string(i), .owner = "a@x.hu"});
      }
    });
  }

  // A listing whose every page holds one library and says whether a next
  // page follows; page `failing` answers 403.
  void serve_single_library_pages(std::function<bool(int page)> has_next, int failing = 0) {
    // Takes over the library path from the model. The handler captures its arguments by value
    // because it runs after this function has returned. Pages are numbered from 1, so the default
    // `failing` of 0 matches no page.
    server.route("GET", libraries_path, [has_next, failing](const httplib::Request& request, httplib::Response& reply) {
      const int page = std::stoi(request.get_param_value("page"));
      if (page == failing) {
        reply.status = 403;
        reply.set_content(R"({"error_msg":"Permission denied."})", "application/json");
        return;
      }
      const std::string id = "p" + std::to_string(page);
      // The extra pair of braces around the record makes `repos` an array of one object; without
      // it the value would be the object itself.
      nlohmann::json body = {{"repos",
                              {{{"id", id},
                                {"name", id},
                                {"owner", "a@x.hu"},
                                {"owner_name", "a"},
                                {"owner_contact_email", "a@x.hu"},
                                {"status", "normal"}}}},
                             {"page_info", {{"has_next_page", has_next(page)}, {"current_page", page}}}};
      reply.status = 200;
      reply.set_content(body.dump(), "application/json");
    });
  }

  // Returns full targets, query included, in the order the server recorded them, which lets the
  // tests check the sequence of pages as well as their number.
  std::vector<std::string> targets_under(const std::string& path) {
    std::vector<std::string> targets;
    for (const auto& request : server.requests()) {
      if (request.path == path) targets.push_back(request.target);
    }
    return targets;
  }

  // Goes through the command table as a real caller would, so argument reading is covered too.
  // Tests that need to see the progress call list_share_map directly with a recorder.
  Result<Json> load() { return call("list_share_map", {{"onProgress", "__CHANNEL__:1"}}); }
};

TEST_F(ShareMapCommand, ReadsEveryPageThenBothShareKindsOfEachLibrary) {
  // At 100 per page, 250 libraries fill pages of 100, 100 and 50.
  add_libraries(250);
  // Dropped after paging, as the server drops them: page 1 comes back short
  // and still says a next page follows.
  server.with_model([](Model& model) {
    // Indexes 3 and 7 are r4 and r8, both on the first page, which therefore holds 98 records. A
    // reader that took a short page for the last one would miss pages 2 and 3.
    model.libraries[3].system = true;
    model.libraries[7].sub_folder = true;
  });
  const auto map = load();
  ASSERT_EQ(code_of(map), "ok");
  EXPECT_EQ(targets_under(libraries_path),
            (std::vector<std::string>{"/api/v2.1/admin/libraries/?page=1&per_page=100",
                                      "/api/v2.1/admin/libraries/?page=2&per_page=100",
                                      "/api/v2.1/admin/libraries/?page=3&per_page=100"}));
  // 250 libraries less the 2 dropped leave 248, and two reads for each make the 496 share requests
  // expected below.
  EXPECT_EQ((*map)["librariesScanned"], 248);
  EXPECT_EQ((*map)["truncated"], false);
  const std::vector<std::string> share_reads = targets_under(shares_path);
  EXPECT_EQ(share_reads.size(), 496u);
  for (const std::string kind : {"user", "group"}) {
    EXPECT_NE(std::find(share_reads.begin(), share_reads.end(),
                        "/api/v2.1/admin/shares/?repo_id=r1&share_type=" + kind + "&path=%2F"),
              share_reads.end());
  }
  // No share read starts before the last page is in.
  const auto requests = server.requests();
  // Searching from the back finds the last library request. base() of that reverse iterator points
  // just past it, so the range checked below includes the last page itself.
  const auto last_page = std::find_if(requests.rbegin(), requests.rend(),
                                      [](const auto& request) { return request.path == libraries_path; });
  EXPECT_TRUE(std::all_of(requests.begin(), last_page.base(),
                          [](const auto& request) { return request.path == libraries_path; }));
}

TEST_F(ShareMapCommand, StopsAtPageFiftyAndTruncatesOnlyWhenItHasANextPage) {
  // Both runs read exactly 50 pages. The flag depends on what page 50 says: a listing that ends
  // there is complete and must not be reported as truncated.
  for (const bool page_fifty_has_next : {true, false}) {
    // Without this the second run would also count the requests of the first and find 100 pages.
    server.clear_requests();
    serve_single_library_pages([page_fifty_has_next](int page) { return page < 50 || page_fifty_has_next; });
    const auto map = load();
    ASSERT_EQ(code_of(map), "ok");
    const std::vector<std::string> pages = targets_under(libraries_path);
    ASSERT_EQ(pages.size(), 50u);
    EXPECT_EQ(pages.back(), "/api/v2.1/admin/libraries/?page=50&per_page=100");
    EXPECT_EQ((*map)["librariesScanned"], 50);
    EXPECT_EQ((*map)["truncated"], page_fifty_has_next);
    EXPECT_EQ(targets_under(shares_path).size(), 100u);
  }
}

TEST_F(ShareMapCommand, AFailingPageFailsTheMapBeforeAnyShareRead) {
  // Each page claims a successor, so the failure on page 3 is the one thing that can stop the
  // paging. Exactly three page requests show that the failed page is not asked for again and that
  // page 4 is not tried.
  serve_single_library_pages([](int) { return true; }, 3);
  const auto map = load();
  // A 403 on the library listing has its own code, unlike a 403 on a share call, which gives
  // shareManagementNotPermitted.
  EXPECT_EQ(code_of(map), "adminRightsRevoked");
  EXPECT_EQ(targets_under(libraries_path).size(), 3u);
  EXPECT_TRUE(targets_under(shares_path).empty());
}

TEST_F(ShareMapCommand, NeverMoreThanSixShareReadsInFlightOnFewConnections) {
  add_libraries(30);
  // The delay holds each share read open long enough for others to overlap it. Without it, fast
  // replies could keep the peak below six even though the limit works.
  server.add_fault("GET", shares_path, test::Fault{.delay = 30ms});
  ASSERT_EQ(code_of(load()), "ok");
  // Equality checks both sides: no more than six at once, and the 60 reads really do run in
  // parallel.
  EXPECT_EQ(server.peak_in_flight(), 6u);
  // Far fewer handshakes than the 61 requests means that connections are reused; the bound is one
  // above the six parallel reads.
  EXPECT_LE(server.tls_handshakes(), 7u);
}

TEST_F(ShareMapCommand, AThrottlingServerSlowsTheMapButFailsNoShareRead) {
  // 25 libraries need 50 share reads besides the listing, well over the 20 requests allowed in a
  // one-second window.
  add_libraries(25);
  const auto throttle = test::serve_throttle(server, {.requests = 20, .window = std::chrono::seconds(1)});
  auto sink = std::make_shared<Recorder>();
  const auto map = list_share_map(server.client(), Channel(sink, 1));
  ASSERT_EQ(code_of(map), "ok");
  // Proves that the throttle did refuse requests; otherwise the empty failure list would say
  // nothing about recovering from it.
  EXPECT_GT(throttle->refused(), 0u);
  EXPECT_EQ((*map)["failures"], Json::array());
  EXPECT_EQ((*map)["librariesScanned"], 25);
  // Progress counts finished reads and not attempts, so it ends at 50 however many requests were
  // refused on the way.
  EXPECT_EQ(sink->messages.back(), Json::parse(R"({"event":"advance","data":{"done":50}})"));
}

TEST_F(ShareMapCommand, ProgressNamesBothPhasesAndEndsEachWithItsCount) {
  // Reduces the messages to a stable summary: each phase with its total, and the last advance
  // before the next phase or the end. Advances followed by another advance are skipped, so the
  // number of steps in between does not matter.
  const auto phases_and_last_counts = [](const std::vector<Json>& messages) {
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < messages.size(); ++i) {
      const Json& message = messages[i];
      if (message["event"] == "phase") {
        seen.push_back(message["data"]["key"].get<std::string>() + " " + message["data"]["total"].dump());
      } else if (i + 1 == messages.size() || messages[i + 1]["event"] == "phase") {
        seen.push_back("done " + message["data"]["done"].dump());
      }
    }
    return seen;
  };
  // With no libraries one page is still read, giving "done 1", and the share phase is still
  // announced and closed with zero. The total of the first phase is null, because the number of
  // pages is not known in advance.
  auto empty = std::make_shared<Recorder>();
  ASSERT_TRUE(list_share_map(server.client(), Channel(empty, 1)));
  EXPECT_EQ(phases_and_last_counts(empty->messages),
            (std::vector<std::string>{"shareMap.libraries null", "done 1", "shareMap.shares 0", "done 0"}));

  // 150 libraries take two pages and 300 share reads, which gives both final counts.
  add_libraries(150);
  auto sink = std::make_shared<Recorder>();
  ASSERT_TRUE(list_share_map(server.client(), Channel(sink, 1)));
  EXPECT_EQ(phases_and_last_counts(sink->messages),
            (std::vector<std::string>{"shareMap.libraries null", "done 2", "shareMap.shares 300", "done 300"}));

  // Ends the session, so the command must be refused before it sends any progress.
  state().session->value.reset();
  auto offline = std::make_shared<Recorder>();
  const Json args = {{"onProgress", "__CHANNEL__:1"}};
  // The reader is given the recorder as its sink, so a phase sent ahead of the session check would
  // show up in `offline`.
  const ArgumentReader reader(args, "list_share_map", offline);
  const Outcome outcome = (*table.find("list_share_map"))(state(), reader);
  ASSERT_TRUE(std::holds_alternative<AppError>(outcome));
  EXPECT_EQ(std::get<AppError>(outcome).code(), "notConnectedToServer");
  EXPECT_TRUE(offline->messages.empty());
}

TEST_F(ShareMapCommand, RowsAndFailuresComeInTheirOrderWithTheirFields) {
  server.with_model([](Model& model) {
    model.groups = {{.id = 9, .name = "Nine"}, {.id = 10, .name = "Ten"}};
    model.users = {{.email = "bob@x.hu", .name = "Bob"}};
    // Zeta is owned by group 10, written as an address whose part before the @ is the group id.
    // The names mix upper and lower case so that the sort order shows.
    model.libraries = {{.id = "a1", .name = "alpha", .owner = "bob@x.hu"},
                       {.id = "z1", .name = "Zeta", .owner = "10@seafile_group"},
                       {.id = "b1", .name = "beta", .owner = "bob@x.hu"},
                       {.id = "t1", .name = "Twin", .owner = "bob@x.hu"}};
    model.shares = {{"a1", "user", "bob@x.hu", "cloud-edit"},
                    {"a1", "group", "9", "r"},
                    {"a1", "group", "10", "rw"},
                    {"z1", "user", "bob@x.hu", "admin"}};
  });
  // Fails one of beta's two reads and both of Twin's. The map still succeeds, and each failed read
  // is reported on its own.
  test::fail_share_reads(server, [](const std::string& repo_id, const std::string& type) {
    return (repo_id == "b1" && type == "group") || repo_id == "t1";
  });
  const auto map = load();
  ASSERT_EQ(code_of(map), "ok");
  std::vector<std::string> rows;
  for (const Json& row : (*map)["rows"])
    rows.push_back(row["repoName"].get<std::string>() + " " + row["target"].dump());
  // The order is by plain character codes, so "Zeta" precedes "alpha". Within a library groups
  // come before users, and group 10 before group 9, because the ids are compared as text and not
  // as numbers.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      R"(Zeta {"kind":"user","email":"bob@x.hu","name":"Bob"})",
                      R"(alpha {"kind":"group","id":10,"name":"Ten"})",
                      R"(alpha {"kind":"group","id":9,"name":"Nine"})",
                      R"(alpha {"kind":"user","email":"bob@x.hu","name":"Bob"})",
                  }));
  // The full dump pins each field and the key order. The group's name fills both ownerName and
  // groupName.
  EXPECT_EQ((*map)["rows"][0].dump(),
            R"({"repoId":"z1","repoName":"Zeta","owner":"10@seafile_group","ownerName":"Ten",)"
            R"("ownerContactEmail":"10@seafile_group","groupName":"Ten",)"
            R"("target":{"kind":"user","email":"bob@x.hu","name":"Bob"},"permission":"admin"})");
  // groupName is null, not empty, when a person owns the library.
  EXPECT_EQ((*map)["rows"][3]["groupName"], nullptr);
  EXPECT_EQ((*map)["rows"][3]["permission"], "cloud-edit");
  std::vector<std::string> failures;
  for (const Json& failure : (*map)["failures"]) {
    failures.push_back(failure["repoName"].get<std::string>() + " " + failure["shareType"].get<std::string>());
  }
  // Failures sort by name with the same case rule, so "Twin" precedes "beta". Within a name the
  // user read comes before the group read, the reverse of the rows.
  EXPECT_EQ(failures, (std::vector<std::string>{"Twin user", "Twin group", "beta group"}));
  EXPECT_EQ(
      (*map)["failures"][2].dump(),
      R"({"repoId":"b1","repoName":"beta","shareType":"group","error":)"
      R"({"code":"unexpectedResponse","message":"a szerver váratlan választ adott: HTTP 500: HTML","detail":"HTTP 500: HTML"}})");
  // The map's keys are compared as a sequence, so reordering the fields of the result fails here
  // even if their values are right.
  const std::vector<std::string> keys = {"rows", "librariesScanned", "truncated", "failures"};
  std::vector<std::string> written;
  for (const auto& item : map->items()) written.push_back(item.key());
  EXPECT_EQ(written, keys);
}

// Sets just the id and the name; the other fields keep their defaults, which the assembly test
// below does not look at.
api::Library library(std::string id, std::string name) {
  api::Library out;
  out.id = std::move(id);
  out.name = std::move(name);
  return out;
}

TEST(AssembleShareMap, FailuresOfEqualNamesKeepTheOrderTheirReadsFinished) {
  // The detail serves as a label: all the libraries are called Same, so the name could not show
  // which failure ended up where.
  const auto failed = [](std::string id, ShareKind kind, std::string detail) {
    return ShareReadOutcome{library(std::move(id), "Same"), kind,
                            std::unexpected(AppError::with_text(ErrorCode::network, std::move(detail)))};
  };
  std::vector<ShareReadOutcome> outcomes;
  outcomes.push_back(failed("s2", ShareKind::group, "second group"));
  // One successful read between the failures, with the user share listed first, so the rows have
  // to be reordered too.
  outcomes.push_back(
      ShareReadOutcome{library("s1", "Same"), ShareKind::user,
                       std::vector<api::Share>{{api::ShareTarget::user("u@x.hu"), SharePermission::from_text("r")},
                                               {api::ShareTarget::group(3), SharePermission::from_text("rw")}}});
  outcomes.push_back(failed("s1", ShareKind::group, "first group"));
  outcomes.push_back(failed("s2", ShareKind::user, "user"));
  // The count and the flag are passed in and come out unchanged; they are not worked out from the
  // outcomes.
  const ShareMap map = assemble_share_map(std::move(outcomes), 2, true);
  std::vector<std::string> details;
  for (const ShareMapFailure& failure : map.failures) details.push_back(*failure.error.detail());
  // The user failure moves to the front although it finished last, because kind is compared after
  // the name. The two group failures tie and stay as they finished, s2 before s1; sorting by id,
  // or with an unstable sort, could swap them.
  EXPECT_EQ(details, (std::vector<std::string>{"user", "second group", "first group"}));
  ASSERT_EQ(map.rows.size(), 2u);
  EXPECT_EQ(map.rows[0].target.key(), "group:3");
  EXPECT_EQ(map.libraries_scanned, 2u);
  EXPECT_TRUE(map.truncated);
}

}  // namespace
}  // namespace tarvane
