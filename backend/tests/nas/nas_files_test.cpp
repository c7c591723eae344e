// The File Station commands against the fake DSM: their wire forms, the
// refreshed listing, the move's polling, and the local files of transfers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "nas/nas_fixture.hpp"

namespace tarvane {
namespace {

using namespace std::chrono_literals;
using test::code_of;

// Runs each File Station command through the command table against an in-process DSM and checks up
// to three sides of it: the reply, the raw request targets the server logged, and the server's own
// file tree afterwards. Setup signs in and then empties the request log, so index 0 of
// entry_targets() is the first File Station request of the test's own command. Sleeping is
// replaced by a recorder, which lets the polling tests check long waits without spending them.
// Uploads and downloads use the app's own directory as their local folder, which also holds the
// database.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, so comparing the result with non-empty
  // text also proves that the file exists.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, destroyed at the end of the statement, so the content is flushed and
// closed before a command opens the file.
void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

class NasFiles : public test::NasFixture {
 protected:
  // The order matters: signing in needs the saved and enabled connection, and the log is cleared
  // last so that the sign-in traffic does not count in the tests' request totals.
  void SetUp() override {
    NasFixture::SetUp();
    configure();
    connect_nas();
    dsm.clear_requests();
  }

  // Returns folders as well as files. Directory iteration has no defined order, so the names are
  // sorted to let tests compare whole lists and rely on positions.
  std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // The database and its write-ahead log share the folder; they are not downloads.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.path().filename().string().starts_with("tarvane-admin.db")) names.push_back(entry.path().filename());
    }
    std::ranges::sort(names);
    return names;
  }

  std::filesystem::path folder() { return app->directory; }
};

TEST_F(NasFiles, AFolderListsWithItsPathsRelativeToTheRoot) {
  dsm.with_model([](test::DsmModel& model) {
    // The two times sit on either side of a limit: 1 is shown as one second past the epoch, while
    // 0 means no time and becomes null in the reply below.
    model.nodes["/backup/a.txt"].mtime = 1;
    model.nodes["/backup/old"].mtime = 0;
  });
  auto listed = call("list_nas_dir", {{"query", query("/")}});
  ASSERT_TRUE(listed) << listed.error().message();
  // The size 16 is the length of "content of a.txt", the text the fake gives this file. A folder's
  // size is null rather than 0.
  EXPECT_EQ(*listed,
            (Json{{"path", ""},
                  {"total", 2},
                  {"offset", 0},
                  {"entries",
                   {{{"name", "a.txt"},
                     {"path", "a.txt"},
                     {"isDir", false},
                     {"size", 16},
                     {"modified", "1970-01-01T00:00:01+00:00"}},
                    {{"name", "old"}, {"path", "old"}, {"isDir", true}, {"size", nullptr}, {"modified", nullptr}}}}}));
  // Text values are JSON-quoted and then percent-encoded, hence %22 around them. The session id
  // contains an ampersand, which must go out as %26 or it would end the _sid parameter early.
  EXPECT_EQ(entry_targets().back(),
            "/webapi/entry.cgi?api=SYNO.FileStation.List&version=2&method=list&folder_path=%22%2Fbackup%22&offset=0"
            "&limit=100&sort_by=%22name%22&sort_direction=%22asc%22&additional=%5B%22size%22%2C%22time%22%5D"
            "&_sid=sid-1-x%26y");

  auto by_time = call("list_nas_dir", {{"query", query("old", "modified", "desc")}});
  ASSERT_TRUE(by_time);
  EXPECT_EQ((*by_time)["path"], "old");
  EXPECT_EQ((*by_time)["entries"][0]["path"], "old/inner.txt");
  // The client's sort key "modified" has to be translated to DSM's "mtime".
  EXPECT_NE(entry_targets().back().find("sort_by=%22mtime%22&sort_direction=%22desc%22"), std::string::npos);

  const std::pair<Json, std::string> failures[] = {{query("missing"), "pathNotFound"},
                                                   {query("a/../b"), "nasPathOutsideRoot"},
                                                   {query("", "size", "DESC"), "invalidRequestData"}};
  dsm.clear_requests();
  for (const auto& [bad, code] : failures)
    EXPECT_EQ(code_of(call("list_nas_dir", {{"query", bad}})), code) << bad.dump();
  // Just the missing folder needs DSM to answer. The path with ".." and the upper-case direction
  // are refused locally, so three failures leave one request.
  EXPECT_EQ(entry_targets().size(), 1u);
}

TEST_F(NasFiles, TheTopLevelListsTheSharedFolders) {
  // Saving the root "/" switches the listing to shared folders. The new sign-in gets a second
  // session, which is why the target below carries sid-2.
  ASSERT_TRUE(call("save_nas_connection", {{"input", settings("/")}}));
  connect_nas();
  auto listed = call("list_nas_dir", {{"query", query("", "size")}});
  ASSERT_TRUE(listed) << listed.error().message();
  // The query asked for sorting by size, but shares are listed without sizes: the sort falls back
  // to name, and size is absent from the additional fields.
  EXPECT_EQ(entry_targets().back(),
            "/webapi/entry.cgi?api=SYNO.FileStation.List&version=2&method=list_share&offset=0&limit=100"
            "&sort_by=%22name%22&sort_direction=%22asc%22&additional=%5B%22time%22%5D&_sid=sid-2-x%26y");
  EXPECT_EQ((*listed)["path"], "");
  std::vector<std::string> names;
  for (const Json& entry : (*listed)["entries"]) {
    names.push_back(entry["path"]);
    EXPECT_EQ(entry["isDir"], true);
    EXPECT_EQ(entry["size"], nullptr);
    EXPECT_EQ(entry["modified"], "2023-11-14T22:13:20+00:00");
  }
  // With "/" as the root, stripping it removes just the leading slash, so "/backup" becomes
  // "backup".
  EXPECT_EQ(names, (std::vector<std::string>{"backup", "backup2", "photo"}));
}

TEST_F(NasFiles, DeleteSendsOneRequestThenListsTheShownFolder) {
  auto deleted = call("delete_nas_entries", {{"query", query()}, {"paths", {"a.txt", "old"}}});
  ASSERT_TRUE(deleted) << deleted.error().message();
  EXPECT_EQ((*deleted)["entries"].size(), 0u);
  const auto targets = entry_targets();
  // Both paths travel in one delete request, and the second request is the refreshed listing that
  // forms the reply.
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0],
            "/webapi/entry.cgi?api=SYNO.FileStation.Delete&version=2&method=delete"
            "&path=%5B%22%2Fbackup%2Fa.txt%22%2C%22%2Fbackup%2Fold%22%5D&recursive=true&_sid=sid-1-x%26y");
  // The nested file was not named in the request; it goes because the delete is recursive.
  EXPECT_FALSE(dsm.node("/backup/old/inner.txt"));
  // DSM reports a missing entry under its aggregate code, with the cause inside.
  EXPECT_EQ(call("delete_nas_entries", {{"query", query()}, {"paths", {"gone"}}}).error().detail(), "408");
}

TEST_F(NasFiles, NothingIsSentForABadPathTheRootOrABadShownFolder) {
  dsm.add({"/backup/keep.txt"});
  // The first case pairs a good path with a bad one, so one bad path has to refuse the whole
  // batch. Spellings of the root such as "/", "." and "//" are invalid requests, while ".." is
  // outside the root even in "a/..", which would fold back to the root itself.
  const struct {
    std::string command;
    Json args;
    std::string code;
  } cases[] = {
      {"delete_nas_entries", {{"query", query()}, {"paths", {"keep.txt", "x/../.."}}}, "nasPathOutsideRoot"},
      // The root itself would take the whole configured folder.
      {"delete_nas_entries", {{"query", query()}, {"paths", {""}}}, "invalidRequestData"},
      {"delete_nas_entries", {{"query", query()}, {"paths", {"/"}}}, "invalidRequestData"},
      {"rename_nas_entry", {{"query", query()}, {"path", "."}, {"newName", "x"}}, "invalidRequestData"},
      {"move_nas_entries", {{"query", query()}, {"paths", {"//"}}, {"destination", "old"}}, "invalidRequestData"},
      {"move_nas_entries", {{"query", query()}, {"paths", {"keep.txt"}}, {"destination", ".."}}, "nasPathOutsideRoot"},
      {"delete_nas_entries", {{"query", query("..")}, {"paths", {"keep.txt"}}}, "nasPathOutsideRoot"},
      {"rename_nas_entry", {{"query", query("a/..")}, {"path", "keep.txt"}, {"newName", "x"}}, "nasPathOutsideRoot"},
      {"create_nas_folder", {{"query", query("..")}, {"name", "x"}}, "nasPathOutsideRoot"},
      {"delete_nas_entries", {{"query", query("", "Name")}, {"paths", {"keep.txt"}}}, "invalidRequestData"},
  };
  for (const auto& c : cases) EXPECT_EQ(code_of(call(c.command, c.args)), c.code) << c.command << " " << c.args.dump();
  // The shown folder and its sort key must be checked before the change is sent. If they were
  // checked when the listing is built, keep.txt would already be deleted by the time the error
  // came back.
  EXPECT_TRUE(entry_targets().empty());
  EXPECT_TRUE(dsm.node("/backup/keep.txt"));
}

TEST_F(NasFiles, RenameAndCreateSendTheirNamesAsGivenAndClashesAreTargetExists) {
  auto renamed = call("rename_nas_entry", {{"query", query()}, {"path", "old"}, {"newName", "new name"}});
  ASSERT_TRUE(renamed) << renamed.error().message();
  // Index 0 is the rename itself; the listing follows it. The space in the new name is encoded as
  // %20, not as a plus sign.
  EXPECT_EQ(entry_targets()[0],
            "/webapi/entry.cgi?api=SYNO.FileStation.Rename&version=2&method=rename&path=%5B%22%2Fbackup%2Fold%22%5D"
            "&name=%5B%22new%20name%22%5D&_sid=sid-1-x%26y");
  EXPECT_TRUE(dsm.node("/backup/new name/inner.txt"));
  EXPECT_EQ(code_of(call("rename_nas_entry", {{"query", query()}, {"path", "a.txt"}, {"newName", "new name"}})),
            "nasTargetExists");

  // Clearing the log makes the create request index 0 again.
  dsm.clear_requests();
  // The blanks around the name are part of it: they appear as %20x%20 in the request and again in
  // the listed path, so nothing on the way may trim them.
  auto created = call("create_nas_folder", {{"query", query("new name")}, {"name", " x "}});
  ASSERT_TRUE(created) << created.error().message();
  EXPECT_EQ(entry_targets()[0],
            "/webapi/entry.cgi?api=SYNO.FileStation.CreateFolder&version=2&method=create"
            "&folder_path=%5B%22%2Fbackup%2Fnew%20name%22%5D&name=%5B%22%20x%20%22%5D&_sid=sid-1-x%26y");
  EXPECT_EQ((*created)["path"], "new name");
  EXPECT_EQ((*created)["entries"][0]["path"], "new name/ x ");
  EXPECT_EQ(code_of(call("create_nas_folder", {{"query", query("new name")}, {"name", " x "}})), "nasTargetExists");
}

TEST_F(NasFiles, AMoveIsPolledAtOnceThenWithGrowingWaits) {
  // Three polls answer "not finished" and the fourth reports the end of the move.
  dsm.with_model([](test::DsmModel& model) { model.move_polls = 3; });
  auto moved = call("move_nas_entries", {{"query", query()}, {"paths", {"a.txt"}}, {"destination", "old"}});
  ASSERT_TRUE(moved) << moved.error().message();
  EXPECT_TRUE(dsm.node("/backup/old/a.txt"));
  // The first poll follows the start without a wait, so four polls have three pauses between them,
  // each double the one before.
  EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{100ms, 200ms, 400ms}));
  const auto targets = entry_targets();
  EXPECT_EQ(targets[0],
            "/webapi/entry.cgi?api=SYNO.FileStation.CopyMove&version=3&method=start&path=%5B%22%2Fbackup%2Fa.txt%22%5D"
            "&dest_folder_path=%22%2Fbackup%2Fold%22&remove_src=true&_sid=sid-1-x%26y");
  // The task id comes from the reply to the start request and is sent JSON-quoted like other text
  // values.
  EXPECT_EQ(targets[1],
            "/webapi/entry.cgi?api=SYNO.FileStation.CopyMove&version=3&method=status&taskid=%22FileStation_1%22"
            "&_sid=sid-1-x%26y");
  // One start, four status polls and one listing make six.
  EXPECT_EQ(targets.size(), 6u);

  // DSM 7 reports a failed move as finished, with its causes listed.
  EXPECT_EQ(call("move_nas_entries", {{"query", query()}, {"paths", {"gone"}}, {"destination", ""}}).error().detail(),
            "408");
}

TEST_F(NasFiles, AMoveThatNeverFinishesTimesOutAfter155PollsAndIsNotStopped) {
  // A count far above the poll limit, so the command gives up before the fake finishes the task.
  dsm.with_model([](test::DsmModel& model) { model.move_polls = 1000; });
  auto moved = call("move_nas_entries", {{"query", query()}, {"paths", {"a.txt"}}, {"destination", "old"}});
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error().kind(), ErrorCode::nasTaskTimedOut);
  // The detail carries the task id, since the task is left running on the server.
  EXPECT_EQ(moved.error().detail(), "FileStation_1");
  const auto targets = entry_targets();
  // One start plus 155 polls. No listing follows a timeout, and the loop below shows that no stop
  // request is among them either.
  EXPECT_EQ(targets.size(), 156u);
  for (std::size_t i = 1; i < targets.size(); ++i) EXPECT_NE(targets[i].find("method=status"), std::string::npos);
  // There is no wait before the first poll and none after the last, so 155 polls have 154 pauses.
  ASSERT_EQ(pauses.size(), 154u);
  EXPECT_EQ(std::vector(pauses.begin(), pauses.begin() + 6),
            (std::vector<std::chrono::milliseconds>{100ms, 200ms, 400ms, 800ms, 1600ms, 2000ms}));
  // The first five pauses add up to 3100 ms, and the other 149 stay at the 2000 ms ceiling: 3100 +
  // 298000 = 301100.
  EXPECT_EQ(std::accumulate(pauses.begin(), pauses.end(), 0ms), 301100ms);
}

TEST_F(NasFiles, AnUploadStreamsSixPartsOfDeclaredLengthWithOnlyTheSidInTheQuery) {
  const auto local = folder() / "report.pdf";
  write_file(local, std::string(10000, 'r'));
  auto uploaded = call("upload_nas_file", {{"query", query("old")}, {"localPath", local.string()}});
  ASSERT_TRUE(uploaded) << uploaded.error().message();
  // The listing is sorted by name, so the new file comes after inner.txt at index 1.
  EXPECT_EQ((*uploaded)["entries"][1]["path"], "old/report.pdf");
  const auto requests = dsm.requests();
  const auto upload = *std::ranges::find_if(requests, [](const auto& r) { return r.method == "POST"; });
  // The query holds nothing but the session id; api, version, method and the rest travel as form
  // parts in the order checked next, with the file last.
  EXPECT_EQ(upload.target, "/webapi/entry.cgi?_sid=sid-1-x%26y");
  EXPECT_EQ(upload.part_names,
            (std::vector<std::string>{"api", "version", "method", "path", "create_parents", "file"}));
  EXPECT_EQ(upload.parts.find("path")->second.content, "/backup/old");
  EXPECT_EQ(upload.parts.find("create_parents")->second.content, "false");
  EXPECT_EQ(upload.parts.find("file")->second.filename, "report.pdf");
  EXPECT_EQ(upload.parts.find("file")->second.content_type, "application/octet-stream");
  // A declared length and chunked encoding exclude each other, so the body size has to be worked
  // out before sending.
  EXPECT_EQ(upload.header("Transfer-Encoding"), std::nullopt);
  ASSERT_TRUE(upload.header("Content-Length"));
  // The length covers the whole multipart body, so it must exceed the file's 10000 bytes by the
  // boundaries and part headers.
  EXPECT_GT(std::stoul(*upload.header("Content-Length")), 10000u);
  EXPECT_EQ(dsm.node("/backup/old/report.pdf")->content, std::string(10000, 'r'));

  // The same name again: DSM 7 refuses it with 1805, which says the name is taken.
  auto again = call("upload_nas_file", {{"query", query("old")}, {"localPath", local.string()}});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().kind(), ErrorCode::nasTargetExists);
  EXPECT_EQ(again.error().detail(), std::nullopt);
}

TEST_F(NasFiles, LocalFilesThatCannotBeSentAreRefusedBeforeAnythingGoes) {
  const auto fifo = folder() / "pipe";
  // Opening a FIFO for reading normally blocks until a writer appears, so the command has to
  // notice that this is not a regular file instead of waiting on it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto empty = folder() / "empty.bin";
  write_file(empty, "");
  // The last path contains a NUL byte, kept by giving the string its length of 2. Cut at that byte
  // it would name empty.bin, a file that can be sent, so it has to be refused before it reaches a
  // system call.
  const struct {
    std::string path;
    std::string code;
  } cases[] = {
      {fifo.string(), "localFileUnreadable"},
      {(folder() / "missing.bin").string(), "localFileUnreadable"},
      {folder().string() + "/..", "localFileUnreadable"},
      {"/", "localFileUnreadable"},
      {folder().string(), "localFileUnreadable"},
      {empty.string() + std::string("\0x", 2), "invalidRequestData"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_of(call("upload_nas_file", {{"query", query()}, {"localPath", c.path}})), c.code) << c.path;
  }
  for (const auto& request : dsm.requests()) EXPECT_NE(request.method, "POST");
  // An empty file is a file.
  EXPECT_EQ(code_of(call("upload_nas_file", {{"query", query()}, {"localPath", empty.string()}})), "ok");
  EXPECT_EQ(dsm.node("/backup/empty.bin")->content, "");
}

TEST_F(NasFiles, ADownloadReplacesTheTargetOnlyWhenComplete) {
  const auto target = folder() / "a.txt";
  // The existing content lets the test tell a replaced file from one that was left alone.
  write_file(target, "old content");
  ASSERT_EQ(code_of(call("download_nas_file", {{"path", "a.txt"}, {"targetPath", target.string()}})), "ok");
  EXPECT_EQ(read_file(target), "content of a.txt");
  // The download is the last request, so no listing follows it.
  EXPECT_NE(entry_targets().back().find("method=download&path=%5B%22%2Fbackup%2Fa.txt%22%5D&mode=%22download%22&_sid="),
            std::string::npos);

  // A cut body: the old file stays, the temporary one goes, no sid in the detail.
  write_file(target, "old content");
  dsm.add_fault(
      "GET", "/webapi/entry\\.cgi",
      {.status = 200, .body = "partial", .content_type = "application/octet-stream", .cut_off = true, .times = 1});
  auto cut = call("download_nas_file", {{"path", "a.txt"}, {"targetPath", target.string()}});
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().kind(), ErrorCode::network);
  EXPECT_EQ(cut.error().detail()->find("sid-1"), std::string::npos);
  EXPECT_EQ(read_file(target), "old content");
  // The folder holds just the old file, which shows that the temporary file of the failed transfer
  // was removed.
  EXPECT_EQ(files_in(folder()), (std::vector<std::string>{"a.txt"}));

  // A missing file is DSM's HTML page: nothing is written.
  EXPECT_EQ(code_of(call("download_nas_file", {{"path", "gone.txt"}, {"targetPath", (folder() / "g").string()}})),
            "responseNotJson");
  EXPECT_EQ(code_of(call("download_nas_file", {{"path", "a.txt"}, {"targetPath", (folder() / "no" / "a").string()}})),
            "localFileUnwritable");
  EXPECT_EQ(
      code_of(call("download_nas_file", {{"path", "a.txt"}, {"targetPath", target.string() + std::string(1, '\0')}})),
      "invalidRequestData");
  // After three more failures the folder is unchanged: no "g" was created for the missing file,
  // and the missing parent folder "no" was not made on demand.
  EXPECT_EQ(files_in(folder()), (std::vector<std::string>{"a.txt"}));

  // A move onto a folder fails and leaves the complete temporary file.
  const auto taken = folder() / "taken";
  // The subfolder makes "taken" non-empty, so neither a rename nor a plain remove can put the file
  // in its place.
  std::filesystem::create_directories(taken / "inside");
  EXPECT_EQ(code_of(call("download_nas_file", {{"path", "a.txt"}, {"targetPath", taken.string()}})),
            "localFileUnwritable");
  const auto left = files_in(folder());
  // The three names are a.txt, taken and the temporary file. The temporary name begins with a dot,
  // which sorts before letters, so it is at index 0.
  ASSERT_EQ(left.size(), 3u);
  EXPECT_TRUE(left[0].starts_with(".taken.") && left[0].ends_with(".partial")) << left[0];
  EXPECT_EQ(read_file(folder() / left[0]), "content of a.txt");
}

TEST_F(NasFiles, AnExpiredDownloadSignsInAgainAndFetchesOnce) {
  // DSM answers an expired session on download with a JSON envelope and status 200.
  dsm.with_model([](test::DsmModel& model) { model.expire_on_call = {{1, 119}}; });
  const auto target = folder() / "a.txt";
  ASSERT_EQ(code_of(call("download_nas_file", {{"path", "a.txt"}, {"targetPath", target.string()}})), "ok");
  // If status 200 alone counted as success, the target would now contain the JSON envelope instead
  // of the file.
  EXPECT_EQ(read_file(target), "content of a.txt");
  // The new session id has replaced the old one in the live state, so later commands use it too.
  // It is held unencoded here, with a plain ampersand.
  EXPECT_EQ(live_sid(), "sid-2-x&y");
}

TEST_F(NasFiles, ACallAndItsListingTravelOneConnection) {
  // This listing makes sure a connection is already open before handshakes are counted.
  ASSERT_TRUE(call("list_nas_dir", {{"query", query()}}));
  const std::size_t before = dsm.tls_handshakes();
  ASSERT_TRUE(call("rename_nas_entry", {{"query", query()}, {"path", "a.txt"}, {"newName", "b.txt"}}));
  // The rename and its listing are two requests, and neither may open a connection of its own.
  EXPECT_EQ(dsm.tls_handshakes(), before);
}

TEST_F(NasFiles, TheConnectionTestStoresNothingAndLeavesTheLiveSession) {
  // The session id and the status are captured first, so the checks at the end can show that none
  // of the trial sign-ins changed them.
  const std::string live = live_sid();
  const Json before = *call("nas_status", Json::object());
  Json input = settings("/photo");
  // The blanks around the user name must not stop the sign-in.
  input["username"] = "  admin ";
  EXPECT_EQ(*call("test_nas_connection", {{"input", input}, {"password", "secret"}}), (Json{{"status", "connected"}}));
  input["remotePath"] = "/missing";
  auto missing = call("test_nas_connection", {{"input", input}});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), ErrorCode::pathNotFound);
  EXPECT_EQ(missing.error().detail(), "408");
  input["remotePath"] = "/volume1";
  input["tailscaleHost"] = "";
  // The address is empty as well, yet the answer is the path error, so the root path is judged
  // before the address.
  EXPECT_EQ(code_of(call("test_nas_connection", {{"input", input}})), "nasVolumePathUsed");
  dsm.with_model([](test::DsmModel& model) { model.otp = "654321"; });
  // A required one-time code is a successful reply with its own status, not an error, and the same
  // input succeeds once the code is added.
  EXPECT_EQ(*call("test_nas_connection", {{"input", settings("/")}, {"password", "secret"}}),
            (Json{{"status", "needsOtp"}}));
  EXPECT_EQ(*call("test_nas_connection", {{"input", settings("/")}, {"password", "secret"}, {"otp", "654321"}}),
            (Json{{"status", "connected"}}));
  EXPECT_EQ(live_sid(), live);
  EXPECT_EQ(*call("nas_status", Json::object()), before);
  EXPECT_EQ(secrets->stored(std::string(nas_connection_id)), "secret");
}

}  // namespace
}  // namespace tarvane
