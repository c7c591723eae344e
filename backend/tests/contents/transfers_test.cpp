// Downloads and uploads of library files: the temporary file's name, the
// upload body byte for byte, local files that cannot be read, and transfers
// that break off.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "api/admin_library_contents.hpp"
#include "api/download.hpp"
#include "api/local_file.hpp"
#include "api/multipart.hpp"
#include "api/partial_file.hpp"
#include "contents/contents_fixture.hpp"

namespace tarvane {
namespace {

namespace fs = std::filesystem;
using test::code_of;
using test::detail_of;

// Moves real files between a scratch folder and the fake file server and checks what is left on
// both sides. A transfer takes two requests: the admin API gives a link, then the bytes go to or
// come from that link without the account's Authorization header. Downloads are written to a
// hidden file beside the target and renamed onto it at the end, so the tests look at the folder's
// names as well as the target's content. The first tests work on the path and form helpers
// directly, the others mostly through the commands.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held. The stream is a temporary, so the content is flushed and the file
// closed when the statement ends.
void write_file(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

// Sorted, because a directory iterator gives names in no fixed order and the tests compare whole
// lists or use indexes.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The body of an upload form with these parts, as the file server must get it.
std::string upload_body(const std::string& boundary, const std::string& parent_dir, const std::string& file_name,
                        const std::string& content) {
  // The file name goes in as given, so a caller passes it already escaped. Each line ends in CR
  // LF, an empty line parts headers from content, and the last boundary has two more hyphens; the
  // tests also take the length of this text as the expected Content-Length.
  return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"parent_dir\"\r\n\r\n" + parent_dir + "\r\n--" +
         boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + file_name + "\"\r\n\r\n" +
         content + "\r\n--" + boundary + "--\r\n";
}

// The name is a dot, the target's own name, a dot, the id and ".partial". A trailing "/" or "/."
// is ignored. A target without a name of its own leaves the two dots side by side, and for
// "/home/.." the target itself serves as the folder.
TEST(PartialDownloadPath, NamesTheTemporaryFileBesideTheTarget) {
  const std::string id = "0b5e9a7c-1d2e-4f30-8a4b-5c6d7e8f9a0b";
  const struct {
    std::string target;
    std::string expected;
  } cases[] = {
      {"/home/me/report.pdf", "/home/me/.report.pdf." + id + ".partial"},
      {"/home/me/report.pdf/", "/home/me/.report.pdf." + id + ".partial"},
      {"/home/me/report.pdf/.", "/home/me/.report.pdf." + id + ".partial"},
      {"report.pdf", ".report.pdf." + id + ".partial"},
      {"", ".." + id + ".partial"},
      {"/", "/.." + id + ".partial"},
      {"/home/..", "/home/../.." + id + ".partial"},
  };
  for (const auto& c : cases) EXPECT_EQ(api::partial_download_path(c.target, id).native(), c.expected) << c.target;
}

TEST(PartialDownloadPath, ALongNameIsCutAtACharacterToFitTheFileSystem) {
  const std::string id = "0b5e9a7c-1d2e-4f30-8a4b-5c6d7e8f9a0b";
  // 105 two-byte letters: 210 bytes, over what is left beside the 46 fixed bytes.
  std::string name;
  // One letter in its two UTF-8 bytes, so a cut at an odd byte count would split a character.
  for (int i = 0; i < 105; ++i) name += "\xC3\xA1";
  const std::string partial = api::partial_download_path("/tmp/" + name, id).filename().native();
  EXPECT_LE(partial.size(), 255u);
  // The fixed part is two dots, 36 bytes of id and 8 of ".partial", 46 in all. That leaves 209 of
  // 255 bytes, which would end inside a letter, so 208 bytes or 104 letters are kept and the name
  // is 254 bytes long.
  EXPECT_EQ(partial, "." + name.substr(0, 208) + "." + id + ".partial");
}

// Adds a scratch folder to the connected fixture, together with short forms of the two transfer
// commands.
class Transfers : public test::ContentsFixture {
 protected:
  void SetUp() override {
    ContentsFixture::SetUp();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders. Removing the folder first clears what a stopped run with the same process id may
    // have left, which would upset the lists of names.
    folder = fs::temp_directory_path() / ("tarvane-contents-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  Result<Json> download(const std::string& path, const fs::path& target) {
    return call("download_dirent_to", {{"repoId", "lib"}, {"path", path}, {"targetPath", target.native()}});
  }
  Result<Json> upload(const fs::path& local, const std::string& parent_dir) {
    return call("upload_to_system_library", {{"localPath", local.native()}, {"parentDir", parent_dir}});
  }

  fs::path folder;
};

TEST_F(Transfers, ADownloadStreamsTheFileOntoTheTargetOnce) {
  const fs::path target = folder / "b.bin";
  write_file(target, "the old file");
  auto saved = download("/b.bin", target);
  ASSERT_EQ(code_of(saved), "ok") << detail_of(saved);
  const std::string body = read_file(target);
  // The size has to be right before the loop indexes the body. The loop then samples 71 positions,
  // from 0 to 69,790.
  ASSERT_EQ(body.size(), 70'000u);
  for (std::size_t i = 0; i < body.size(); i += 997) ASSERT_EQ(body[i], test::fake_file_byte(i));
  // The target stands alone in its folder, so the temporary file was renamed and not copied.
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"b.bin"});
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/api/v2.1/admin/libraries/lib/dirent/?path=%2Fb.bin&dl=1");
  EXPECT_EQ(requests[1].target, "/files/tok1a9f3c1/b.bin");
  EXPECT_EQ(requests[1].header("Authorization"), std::nullopt);

  // The link is good once: the file server's plain-text refusal is the detail.
  auto again = api::download(server.client(), server.base_url() + "files/tok1a9f3c1/b.bin", target);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().code(), std::string("serverOperationFailed"));
  EXPECT_EQ(again.error().detail(), "Access token not found");
}

TEST_F(Transfers, ABrokenOrStalledTransferLeavesTheOldTargetAndNoTemporaryFile) {
  const fs::path target = folder / "b.bin";
  write_file(target, "the old file");
  // The pattern matches the file server's path alone, so the link is still handed out and the
  // failure falls in the middle of the body.
  server.add_fault("GET", "/files/.*",
                   {.body = std::string(20'000, 'x'), .content_type = "application/octet-stream", .cut_off = true});
  EXPECT_EQ(code_of(download("/b.bin", target)), "network");
  EXPECT_EQ(read_file(target), "the old file");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"b.bin"});
  // The fault's pattern would match /files/stall as well and hide the route below.
  server.clear_faults();

  // A body that stops flowing for longer than the idle limit.
  server.route("GET", "/files/stall", [](const httplib::Request&, httplib::Response& response) {
    // Declares 100,000 bytes but sends 1,000 at offset 0. The next call sleeps for three seconds,
    // past the client's idle limit of one second, and then gives up.
    response.set_content_provider(100'000, "application/octet-stream",
                                  [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset > 0) {
                                      std::this_thread::sleep_for(std::chrono::milliseconds(3000));
                                      return false;
                                    }
                                    return sink.write(std::string(1000, 'y').data(), 1000);
                                  });
  });
  api::ApiClient client = server.client();
  // A short idle limit keeps the test quick. The limit counts the time without data, not the
  // length of the whole transfer.
  client.transfer_http =
      *api::HttpClient::create({.connect = std::chrono::seconds(2), .idle = std::chrono::seconds(1)});
  auto stalled = api::download(client, server.base_url() + "files/stall", target);
  ASSERT_FALSE(stalled.has_value());
  EXPECT_EQ(stalled.error().code(), std::string("network"));
  EXPECT_EQ(read_file(target), "the old file");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"b.bin"});
}

TEST_F(Transfers, ADownloadOntoAFolderKeepsTheCompleteTemporaryFile) {
  const fs::path target = folder / "b.bin";
  // A file cannot be renamed onto a directory, so the download fails at its last step, after all
  // bytes have arrived.
  fs::create_directories(target / "inside");
  auto saved = download("/b.bin", target);
  EXPECT_EQ(code_of(saved), "localFileUnwritable");
  const auto names = names_in(folder);
  ASSERT_EQ(names.size(), 2u);
  // A dot sorts before "b", so the temporary file comes first and the folder second. It is kept at
  // its full 70,000 bytes, so the user does not lose a finished download.
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(\.b\.bin\.[0-9a-f-]{36}\.partial)"))) << names[0];
  EXPECT_EQ(fs::file_size(folder / names[0]), 70'000u);
}

// The form as the file server reads it: the folder, then the file, neither
// with a content type, the name escaped, and the length declared exactly.
TEST_F(Transfers, TheUploadBodyByteForByte) {
  // The name holds a quote, a CR and a LF, which would end the quoted value or the header line if
  // they were sent raw. They have to come out as %22, %0D and %0A.
  const fs::path local = folder / "a\"b\r\nc.txt";
  // The second line starts with two hyphens like a boundary line, and still has to pass through
  // unchanged.
  write_file(local, "hello\r\n--world");
  auto file = api::LocalFile::open_regular(local.native());
  ASSERT_TRUE(file.has_value());
  auto form = api::MultipartForm::create();
  ASSERT_TRUE(form.has_value());
  form->add_text("parent_dir", " /Welcome/ ");
  // The file is read while the body is being read, through a reference to the local variable, so
  // it has to stay open until the loop below is done. Its size is passed in beforehand because the
  // form's length is declared before any content is read.
  form->add_stream(
      "file", *api::final_name(local.native()), "", (*file)->size(),
      [&](char* buffer, std::size_t capacity) { return (*file)->read(buffer, capacity); }, (*file)->early_end());
  const std::string content_type = form->content_type();
  // Skips the 9 characters of "boundary=". The boundary is random, so the expected body is built
  // from the one the form chose.
  const std::string boundary = content_type.substr(content_type.find("boundary=") + 9);
  EXPECT_EQ(content_type, "multipart/form-data; boundary=" + boundary);
  EXPECT_EQ(boundary.find('"'), std::string::npos);

  api::BodySource source = form->body();
  std::string sent;
  char buffer[65536];
  // A read error ends the loop just as the end of the body does; it would show as a short text in
  // the comparison below.
  while (auto got = source.read(buffer, sizeof buffer)) {
    if (*got == 0) break;
    EXPECT_LE(*got, sizeof buffer);
    sent.append(buffer, *got);
  }
  const std::string expected = upload_body(boundary, " /Welcome/ ", "a%22b%0D%0Ac.txt", "hello\r\n--world");
  EXPECT_EQ(sent, expected);
  // The declared length has to match to the byte, or the server would wait for more or cut the
  // form short.
  EXPECT_EQ(source.length, expected.size());
}

TEST_F(Transfers, UploadsGoToTheFolderShownAndTakeTheServersName) {
  // The name a.txt is taken on the server before the upload, so the server has to store the new
  // file under another one.
  server.with_model([](test::SeafileModel& model) { model.dirents.push_back({"sys", "/Welcome/a.txt", true, 3}); });
  const fs::path local = folder / "a.txt";
  write_file(local, std::string(10'000, 'z'));
  auto uploaded = upload(local, "/Welcome/");
  ASSERT_EQ(code_of(uploaded), "ok") << detail_of(uploaded);
  // The name comes from the server's reply, "a (1).txt", and not from the local file.
  EXPECT_EQ(uploaded->dump(), R"({"name":"a (1).txt","size":10000})");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/api/v2.1/admin/system-library/upload-link/?path=%2FWelcome%2F");
  const auto& post = requests[1];
  EXPECT_EQ(post.target, "/upload-aj/tok1a9f3c1");
  EXPECT_EQ(post.header("Authorization"), std::nullopt);
  EXPECT_EQ(post.header("Accept"), "application/json");
  // No Transfer-Encoding means that the body is not sent in chunks; its exact length stands in
  // Content-Length instead.
  EXPECT_EQ(post.header("Transfer-Encoding"), std::nullopt);
  ASSERT_EQ(post.parts.size(), 2u);
  EXPECT_EQ(post.parts.find("parent_dir")->second.content, "/Welcome/");
  EXPECT_EQ(post.parts.find("file")->second.filename, "a.txt");
  EXPECT_EQ(post.parts.find("file")->second.content_type, "");
  EXPECT_EQ(post.parts.find("file")->second.content, std::string(10'000, 'z'));
  // The text "multipart/form-data; boundary=" is 30 characters long, so the rest is the boundary.
  const std::string boundary = post.header("Content-Type")->substr(30);
  EXPECT_EQ(post.header("Content-Length"),
            std::to_string(upload_body(boundary, "/Welcome/", "a.txt", std::string(10'000, 'z')).size()));

  // An empty file is a part of length 0.
  write_file(folder / "empty.txt", "");
  EXPECT_EQ(upload(folder / "empty.txt", "/")->dump(), R"({"name":"empty.txt","size":0})");
}

TEST_F(Transfers, TheFileServersRefusals) {
  write_file(folder / "a.txt", "abc");
  const struct {
    int status;
    std::string body;
    std::string code;
    std::string detail;
  } cases[] = {
      // The raw line feed makes the body no JSON: its summary is the detail.
      {443, "{\"error\": \"Out of quota.\n\"}", "uploadFailed", "{\"error\": \"Out of quota.\n\"}"},
      {500, R"({"error":"  Internal error  "})", "uploadFailed", "Internal error"},
      {500, "<html>", "uploadFailed", "HTML"},
      {201, "[]", "uploadFailed", "[]"},
      {200, "[]", "unknownServerData", "[]"},
      {200, "\n<html><body>Sign in</body></html>", "responseNotJson", ""},
  };
  for (const auto& c : cases) {
    // Only the POST to the file server is faulted, so the request for the link before it still
    // works.
    server.add_fault("POST", "/upload-aj/.*", {.status = c.status, .body = c.body, .content_type = "application/json"});
    auto uploaded = upload(folder / "a.txt", "/");
    EXPECT_EQ(code_of(uploaded), c.code) << c.status;
    EXPECT_EQ(detail_of(uploaded), c.detail) << c.status;
    // Without this the fault would still be in place in the next round, and for the forged link
    // after the loop.
    server.clear_faults();
  }
  // A link the file server does not know.
  server.route(
      "GET", "/api/v2.1/admin/system-library/upload-link/", [&](const httplib::Request&, httplib::Response& r) {
        // The link points at the fake server but carries a token that it never gave out, so the
        // refusal comes from the file server's own check.
        r.set_content(Json{{"upload_link", server.base_url() + "upload-aj/forged"}}.dump(), "application/json");
      });
  EXPECT_EQ(detail_of(upload(folder / "a.txt", "/")), "Access token not found");
}

TEST_F(Transfers, OnlyARegularFileWithANameIsRead) {
  const fs::path fifo = folder / "pipe";
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a careless
  // open would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder / "dir");
  // A path that is not a regular file is named in the detail after a fixed text. One that ends in
  // ".." or is just "/" gives no file name to send, and its detail is the path alone.
  const struct {
    std::string path;
    std::string detail;
  } cases[] = {
      {fifo.native(), "not a regular file: " + fifo.native()},
      {(folder / "dir").native(), "not a regular file: " + (folder / "dir").native()},
      {(folder / "missing").native(), "No such file or directory"},
      {folder.native() + "/..", folder.native() + "/.."},
      {"/", "/"},
  };
  for (const auto& c : cases) {
    auto uploaded = upload(c.path, "/");
    EXPECT_EQ(code_of(uploaded), "localFileUnreadable") << c.path;
    EXPECT_EQ(detail_of(uploaded), c.detail) << c.path;
  }
  // Requests for a link may be in the log, but no upload may have started for any of these paths.
  for (const auto& request : server.requests()) EXPECT_NE(request.method, "POST");
}

}  // namespace
}  // namespace tarvane
