/*
 * Runs download() against a fake Seafile server and inspects what is left on disk. Each test sets
 * up a reply, downloads a link to a target inside its own fresh folder, then compares the target's
 * bytes and the folder's file names. The names count as much as the content, since they reveal a
 * leftover temporary file. A success replaces the target, while a bad status or a broken transfer
 * must leave the folder as it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>

#include "api/download.hpp"
#include "core/uuid.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

namespace fs = std::filesystem;

// The empty second iterator marks the end of the stream, so the file is taken byte for byte,
// whitespace included. A file that cannot be opened reads as an empty string, not as an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the content is on disk before the
// next line of a test runs.
void write_file(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Directory order is unspecified, so the names are sorted to compare with a fixed list. Dot files
// are listed too, which is how a temporary file shows up.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Several megabytes, so the body arrives in many pieces.
std::string large_body() {
  std::string body;
  // Counting upwards makes a lost or swapped piece change the text. The last number added is
  // 444444, which takes the size from 2,999,998 to 3,000,005 bytes.
  for (int i = 0; body.size() < 3'000'000; ++i) body += std::to_string(i) + ',';
  return body;
}

class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run side by side out of each other's
    // folders.
    folder = fs::temp_directory_path() / ("tarvane-download-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left by an earlier run under the same process id would otherwise appear in names_in.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // The base URL already ends in a slash, so the path is joined without one, while the route
  // patterns start with it.
  std::string link() const { return server.base_url() + "seafhttp/files/abc/report.pdf"; }

  test::FakeSeafile server;
  fs::path folder;
};

TEST_F(Download, StreamsTheBodyOntoTheTargetWithoutHeadersOfItsOwn) {
  const std::string body = large_body();
  // The handler refers to body instead of copying it, so body has to live until the download has
  // ended.
  server.route("GET", "/seafhttp/files/.*", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(body, "application/octet-stream");
  });
  const fs::path target = folder / "report.pdf";
  // With a file already there, the test shows that the target is replaced, not just created.
  write_file(target, "the old file");

  auto saved = download(server.client("secret"), link(), target);
  ASSERT_TRUE(saved.has_value()) << saved.error().message();
  EXPECT_EQ(read_file(target), body);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"report.pdf"});
  const auto request = server.last_request();
  EXPECT_EQ(request.method, "GET");
  // The client does hold a token, so the missing header shows that download leaves it out for such
  // links.
  EXPECT_EQ(request.header("Authorization"), std::nullopt);
  // The HTTP client's own "*/*" may be there, but not the API's JSON.
  EXPECT_NE(request.header("Accept"), "application/json");
}

// Each download writes its own temporary file, so the target ends as one
// complete body, never a mix of both.
TEST_F(Download, TwoDownloadsToOneTargetDoNotMix) {
  const std::string first = large_body();
  // Both bodies have the same length and '#' never occurs in the first, so a mixed file would
  // match neither, even with the right size.
  const std::string second(first.size(), '#');
  server.route("GET", "/seafhttp/files/(first|second)",
               [&](const httplib::Request& request, httplib::Response& response) {
                 response.set_content(request.path.ends_with("first") ? first : second, "application/octet-stream");
               });
  const fs::path target = folder / "report.pdf";
  const ApiClient client = server.client();
  auto fetch = [&](const std::string& name) {
    const std::string link = server.base_url() + "seafhttp/files/" + name;
    // link is local to fetch and would be gone while the thread still runs, so it is copied.
    // client and target outlive both futures and are captured by reference.
    return std::async(std::launch::async, [&, link] { return download(client, link, target); });
  };
  auto a = fetch("first");
  auto b = fetch("second");
  ASSERT_TRUE(a.get().has_value());
  ASSERT_TRUE(b.get().has_value());
  const std::string saved = read_file(target);
  // Either download may finish last, so both bodies are right. Comparing inside EXPECT_TRUE keeps
  // megabytes out of the failure message.
  EXPECT_TRUE(saved == first || saved == second);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"report.pdf"});
}

TEST_F(Download, AnEmptyBodyGivesAnEmptyFile) {
  server.reply("GET", "/seafhttp/files/.*", 200, "");
  const fs::path target = folder / "empty.txt";

  auto saved = download(server.client(), link(), target);
  ASSERT_TRUE(saved.has_value()) << saved.error().message();
  // read_file gives an empty string for a missing file too, so existence is checked on its own.
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(fs::file_size(target), 0u);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"empty.txt"});
}

// 206 and 201 are successes in HTTP but are refused here, as a partial body must not replace a
// whole file. The detail is the trimmed "error" text if the body has one, otherwise a summary of
// the body, which is "empty" for no bytes.
TEST_F(Download, AnyStatusButTwoHundredWritesNothing) {
  const struct {
    int status;
    std::string body;
    std::string detail;
  } cases[] = {
      {206, "partial content", "partial content"},
      {201, "[]", "[]"},
      {404, R"({"error":" File not found. "})", "File not found."},
      {500, "", "empty"},
  };
  const fs::path target = folder / "report.pdf";
  write_file(target, "the old file");
  for (const auto& c : cases) {
    server.reply("GET", "/seafhttp/files/.*", c.status, c.body);
    auto saved = download(server.client(), link(), target);
    ASSERT_FALSE(saved.has_value()) << c.status;
    EXPECT_EQ(saved.error().kind(), ErrorCode::serverOperationFailed) << c.status;
    EXPECT_EQ(saved.error().detail(), c.detail) << c.status;
    EXPECT_EQ(read_file(target), "the old file") << c.status;
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"report.pdf"}) << c.status;
  }
}

TEST_F(Download, AnInterruptedBodyLeavesNoTraceAndTheTargetAsItWas) {
  // The server breaks off in the middle of the body. Unlike after a failed rename, the temporary
  // file is incomplete here and has to be gone.
  server.add_fault("GET", "/seafhttp/files/.*",
                   {.body = std::string(200'000, 'x'), .content_type = "application/octet-stream", .cut_off = true});
  const fs::path target = folder / "report.pdf";
  write_file(target, "the old file");

  auto saved = download(server.client(), link(), target);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().kind(), ErrorCode::network);
  EXPECT_EQ(read_file(target), "the old file");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"report.pdf"});
}

TEST_F(Download, NoReplyIsNetwork) {
  // Nothing is expected to listen on port 1, so the connection fails before there is any reply.
  const std::string closed = "https://127.0.0.1:1/seafhttp/files/abc/report.pdf";
  auto saved = download(server.client(), closed, folder / "report.pdf");
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().kind(), ErrorCode::network);
  EXPECT_TRUE(names_in(folder).empty());
}

TEST_F(Download, AFolderThatIsMissingIsUnwritable) {
  // The reply itself is good, so the error can only come from the local side. The missing folder
  // is not created on the way either, as the last check shows.
  server.reply("GET", "/seafhttp/files/.*", 200, "content");
  auto saved = download(server.client(), link(), folder / "missing" / "report.pdf");
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().kind(), ErrorCode::localFileUnwritable);
  EXPECT_EQ(saved.error().detail(), "No such file or directory");
  EXPECT_TRUE(names_in(folder).empty());
}

// Only a failed rename keeps the temporary file: by then it is complete.
TEST_F(Download, AFailedRenameKeepsTheCompleteTemporaryFile) {
  server.reply("GET", "/seafhttp/files/.*", 200, "content");
  const fs::path target = folder / "report.pdf";
  // A file cannot be renamed onto a directory, so the last step fails after the body has been
  // written beside it.
  fs::create_directories(target / "inside");

  auto saved = download(server.client(), link(), target);
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().kind(), ErrorCode::localFileUnwritable);
  const auto names = names_in(folder);
  ASSERT_EQ(names.size(), 2u);
  // The names are sorted and '.' comes before 'r', so the temporary file is first and the
  // report.pdf directory second.
  const std::string& partial = names[0];
  // The 36 characters are the 32 hex digits and four hyphens of a UUID in lower case.
  const std::regex pattern(R"(\.report\.pdf\.([0-9a-f-]{36})\.partial)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(partial, match, pattern)) << partial;
  const auto id = Uuid::parse(match[1].str());
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(id->text(), match[1].str());
  // The upper half of byte 6 holds the UUID version, and 4 stands for a random one.
  EXPECT_EQ(id->bytes()[6] >> 4, 4);
  EXPECT_EQ(read_file(folder / partial), "content");
  EXPECT_TRUE(fs::is_directory(target / "inside"));
}

}  // namespace
}  // namespace tarvane::api
