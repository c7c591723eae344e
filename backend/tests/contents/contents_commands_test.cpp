// The contents commands through the command table against the fake server:
// the order of their checks, the exact targets and bodies they send, and the
// records they answer with.

#include <fstream>

#include "contents/contents_fixture.hpp"

namespace tarvane {
namespace {

using test::code_of;
using test::detail_of;

// Runs commands by name through the command table and checks both ends of the path: the request
// that reaches the fake server, and the record or error code that comes back. The inherited
// fixture registers the commands, fills the server's model and connects before a test body starts,
// so a test that needs another state changes it first. The server keeps a log of requests and a
// list of faults that outlive a single call. Tests that count requests or inject faults in a loop
// therefore clear both between rounds.
class ContentsCommands : public test::ContentsFixture {};

// The order under test is blank id, then connection, then path. A row that breaks several rules at
// once shows which check wins: an empty id with an empty path answers emptyUsername, and " / "
// with a good id still answers notConnectedToServer.
TEST_F(ContentsCommands, ABlankIdComesBeforeTheConnectionAndTheConnectionBeforeABadPath) {
  // Without a session value, a command that gets past its id check has to stop at the connection
  // check.
  state().session->value.reset();
  const struct {
    std::string command;
    Json args;
    std::string code;
  } cases[] = {
      {"list_library_contents", {{"repoId", " \t"}, {"parentDir", "/"}}, "emptyUsername"},
      {"delete_dirent", {{"repoId", " "}, {"path", "/"}, {"parentDir", "/"}}, "emptyUsername"},
      {"download_dirent_to", {{"repoId", ""}, {"path", ""}, {"targetPath", "/tmp/x"}}, "emptyUsername"},
      {"library_history_limit", {{"repoId", "  "}}, "emptyUsername"},
      {"set_library_history_limit", {{"repoId", "  "}, {"keepDays", 3}}, "emptyUsername"},
      {"delete_dirent", {{"repoId", "lib"}, {"path", " / "}, {"parentDir", "/"}}, "notConnectedToServer"},
      {"download_dirent_to", {{"repoId", "lib"}, {"path", "/"}, {"targetPath", "/tmp/x"}}, "notConnectedToServer"},
      {"system_library", Json::object(), "notConnectedToServer"},
      {"upload_to_system_library", {{"localPath", "/nonexistent"}, {"parentDir", "/"}}, "notConnectedToServer"},
  };
  for (const auto& c : cases) EXPECT_EQ(code_of(call(c.command, c.args)), c.code) << c.command << " " << c.args;
  EXPECT_TRUE(server.requests().empty());

  // With the connection back, the same delete gets as far as its path check. The path " / " is
  // refused before anything is sent, and the detail keeps its spaces.
  connect();
  auto refused = call("delete_dirent", {{"repoId", "lib"}, {"path", " / "}, {"parentDir", "/"}});
  EXPECT_EQ(code_of(refused), "invalidRequestData");
  EXPECT_EQ(detail_of(refused), " / ");
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(refusal_of("set_library_history_limit", {{"repoId", "lib"}, {"keepDays", 1.5}}).empty(), false);
}

// The id is trimmed, since "  lib " becomes lib in the target, but the folder is not touched. It
// is form-encoded, so "/" becomes %2F and a space becomes "+", and an empty folder still sends the
// parameter with no value.
TEST_F(ContentsCommands, AListingSendsTheFolderAsGivenAndEchoesIt) {
  const struct {
    std::string parent_dir;
    std::string target;
  } cases[] = {
      {"/", "/api/v2.1/admin/libraries/lib/dirents/?parent_dir=%2F"},
      {"/Docs/Q1 2024/", "/api/v2.1/admin/libraries/lib/dirents/?parent_dir=%2FDocs%2FQ1+2024%2F"},
      {"", "/api/v2.1/admin/libraries/lib/dirents/?parent_dir="},
  };
  for (const auto& c : cases) {
    auto listed = call("list_library_contents", {{"repoId", "  lib "}, {"parentDir", c.parent_dir}});
    ASSERT_EQ(code_of(listed), "ok") << detail_of(listed);
    EXPECT_EQ(server.last_request().target, c.target);
    EXPECT_EQ((*listed)["parentDir"], c.parent_dir);
  }
  auto root = call("list_library_contents", {{"repoId", "lib"}, {"parentDir", "/"}});
  EXPECT_EQ(*root, Json::parse(R"({"libraryId":"lib","libraryName":"Docs","isSystemLibrary":false,"parentDir":"/",
    "entries":[{"name":"Docs","isFile":false,"sizeText":null,"lastUpdate":"2025-02-03T10:20:00+01:00"},
               {"name":"a.txt","isFile":true,"sizeText":"0\u00a0bytes","lastUpdate":"2025-02-03T10:20:00+01:00"},
               {"name":"b.bin","isFile":true,"sizeText":"70.0\u00a0KB","lastUpdate":"2025-02-03T10:20:00+01:00"}]})"));
  // Position 1 is right behind the opening brace, so libraryId is written first. Keys sorted by
  // name would put "entries" there.
  EXPECT_EQ(root->dump().find("\"libraryId\""), 1u);
}

// The detail is the server's own sentence, which names "/Nope" without the slash that was sent.
// The encrypted library gives a code and no detail.
TEST_F(ContentsCommands, TheServersRefusalsOfAListing) {
  const struct {
    std::string repo_id;
    std::string parent_dir;
    std::string code;
    std::string detail;
  } cases[] = {
      {"enc", "/", "contentBrowsingDisabled", ""},
      {"lib", "/Nope/", "pathNotFound", "Folder /Nope not found."},
      {"gone", "/", "pathNotFound", "Library gone not found."},
  };
  for (const auto& c : cases) {
    auto listed = call("list_library_contents", {{"repoId", c.repo_id}, {"parentDir", c.parent_dir}});
    EXPECT_EQ(code_of(listed), c.code) << c.repo_id;
    EXPECT_EQ(detail_of(listed), c.detail) << c.repo_id;
  }
}

TEST_F(ContentsCommands, ACommunityServerListsOnlyTheSystemLibrary) {
  // Serves the endpoints again on the same server, now as a non-Pro one, in place of the Pro
  // replies set up by the fixture.
  test::serve_library_contents(server, {.pro = false});
  EXPECT_EQ(code_of(call("list_library_contents", {{"repoId", "lib"}, {"parentDir", "/"}})), "contentBrowsingDisabled");
  EXPECT_EQ(code_of(call("list_library_contents", {{"repoId", "sys"}, {"parentDir", "/"}})), "ok");
}

TEST_F(ContentsCommands, DeletingSendsTheUntrimmedPathThenListsTheFolderAgain) {
  auto deleted = call("delete_dirent", {{"repoId", "lib"}, {"path", " /a.txt"}, {"parentDir", "/"}});
  ASSERT_EQ(code_of(deleted), "ok");
  auto requests = server.requests();
  // Connecting leaves nothing in the request log, so these two are the delete and the listing that
  // follows it.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "DELETE");
  EXPECT_EQ(requests[0].target, "/api/v2.1/admin/libraries/lib/dirent/?path=+%2Fa.txt");
  EXPECT_TRUE(requests[0].body.empty());
  EXPECT_EQ(requests[1].target, "/api/v2.1/admin/libraries/lib/dirents/?parent_dir=%2F");

  // The folder itself, without its trailing "/", and everything in it.
  deleted = call("delete_dirent", {{"repoId", "lib"}, {"path", "/Docs"}, {"parentDir", "/"}});
  ASSERT_EQ(code_of(deleted), "ok");
  // Docs took its subfolder and plan.txt with it. The first entry is still a.txt, because the
  // earlier delete named " /a.txt" with a leading space, which matches no entry.
  ASSERT_EQ((*deleted)["entries"].size(), 2u);
  EXPECT_EQ((*deleted)["entries"][0]["name"], "a.txt");

  // The entry is gone, the listing of a folder gone with it fails.
  server.clear_requests();
  deleted = call("delete_dirent", {{"repoId", "lib"}, {"path", "/b.bin"}, {"parentDir", "/Docs/"}});
  EXPECT_EQ(code_of(deleted), "pathNotFound");
  // Both requests went out: the delete succeeded and the listing of /Docs/ failed. A pathNotFound
  // from this command therefore does not mean that nothing was deleted. Of the six entries at the
  // start, /a.txt and the system library's /Welcome remain.
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE(server.with_model([](test::SeafileModel& model) { return model.dirents.size() == 2; }));
}

// A sign-in page of a proxy in front of the server answers 200 for every
// write: not one of them was carried out, and no listing follows the delete.
TEST_F(ContentsCommands, AWriteAnsweredWithAnHtmlPageIsNotTakenAsDone) {
  const struct {
    std::string command;
    Json args;
    std::string method;
  } writes[] = {
      {"delete_dirent", {{"repoId", "lib"}, {"path", "/a.txt"}, {"parentDir", "/"}}, "DELETE"},
      {"set_library_history_limit", {{"repoId", "lib"}, {"keepDays", 30}}, "PUT"},
  };
  for (const auto& write : writes) {
    // Faults and logged requests carry over between rounds, so both are cleared to make the count
    // below belong to this write alone.
    server.clear_faults();
    server.clear_requests();
    // The space and line feed before the first tag make sure that the page is recognised behind
    // leading white space too.
    server.add_fault(write.method, ".*", {.status = 200, .body = " \n<html><body>Sign in</body></html>"});
    EXPECT_EQ(code_of(call(write.command, write.args)), "responseNotJson") << write.command;
    EXPECT_EQ(server.requests().size(), 1u) << write.command;
  }
}

// The limit goes out as a form field and the answer is taken from the reply. For 4294967297, which
// is 2^32 + 1, the low 32 bits are 1, so 1 comes back although the full number was sent.
TEST_F(ContentsCommands, TheHistoryLimitIsReadAndSetAsTheServerKeepsIt) {
  EXPECT_EQ(*call("library_history_limit", {{"repoId", " lib "}}), -1);
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/lib/history-limit/");

  const struct {
    std::int64_t sent;
    std::string body;
    std::int64_t answered;
  } cases[] = {
      {-1, "keep_days=-1", -1},
      {0, "keep_days=0", 0},
      {30, "keep_days=30", 30},
      // The server keeps 32 bits: the answer is what it kept, not what was sent.
      {4294967297, "keep_days=4294967297", 1},
  };
  for (const auto& c : cases) {
    auto set = call("set_library_history_limit", {{"repoId", "lib"}, {"keepDays", c.sent}});
    ASSERT_EQ(code_of(set), "ok") << c.sent;
    EXPECT_EQ(*set, c.answered);
    const auto request = server.last_request();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  }
  // Two refusals stay apart: a sub-folder library exists but has no limit of its own, and an
  // unknown id is not found.
  EXPECT_EQ(code_of(call("library_history_limit", {{"repoId", "sub"}})), "historyLimitNotApplicable");
  EXPECT_EQ(code_of(call("library_history_limit", {{"repoId", "gone"}})), "libraryNotFound");
}

TEST_F(ContentsCommands, TheSystemLibraryAndItsUploadLink) {
  // Comparing the dumped text pins the order of the keys as well as their values.
  EXPECT_EQ(call("system_library", Json::object())->dump(),
            R"({"id":"sys","name":"Template","description":"System library"})");
  // Neither the folder nor the local file exists, and the folder's error wins, so the upload link
  // is asked for before the local file is opened. The leading space is kept as "+", and "ä" is
  // sent as its two UTF-8 bytes.
  auto missing = call("upload_to_system_library", {{"localPath", "/nonexistent/file"}, {"parentDir", " /Welcome/ä"}});
  EXPECT_EQ(code_of(missing), "pathNotFound");
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/system-library/upload-link/?path=+%2FWelcome%2F%C3%A4");
  // An empty folder gets a link from the server, so the call goes on to the local file and fails
  // there with the system's error text.
  auto unreadable = call("upload_to_system_library", {{"localPath", "/nonexistent/file"}, {"parentDir", ""}});
  EXPECT_EQ(code_of(unreadable), "localFileUnreadable");
  EXPECT_EQ(detail_of(unreadable), "No such file or directory");
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/system-library/upload-link/?path=");
}

}  // namespace
}  // namespace tarvane
