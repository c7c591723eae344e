// How the contents calls read the server's replies: the records and their
// refusals, and the status tables of the three reply checks.

#include "api/admin_library_contents.hpp"
#include "contents/contents_fixture.hpp"
#include "support/deep_json.hpp"

namespace tarvane::api {
namespace {

// Feeds canned replies to the API functions and compares the error each one gives with an expected
// code and detail. A row holds the reply's status and body and then the expected error; the loops
// install the reply on the fake server, call the function and hand its result to the fixture's
// expect. Going below the command table lets a test see errors exactly as the reply checks make
// them. The same status can mean different things to different calls, so each check has a table of
// its own.
struct Case {
  int status;
  std::string body;
  std::string code;
  std::string detail;
};

class ContentsReplies : public test::ContentsFixture {
 protected:
  // Makes a new client on the fake server for each call, so no client state passes from one row to
  // the next.
  ApiClient client() { return server.client(); }

  // The assertion leaves this helper only, not the test, so a failed row is reported with its
  // status and body and the loop goes on. A missing detail counts as an empty one.
  void expect(const Status& result, const Case& c) {
    ASSERT_FALSE(result.has_value()) << c.status << " " << c.body;
    EXPECT_EQ(result.error().code(), c.code) << c.status << " " << c.body;
    EXPECT_EQ(result.error().detail().value_or(""), c.detail) << c.status << " " << c.body;
  }
  template <class T>
  void expect(const Result<T>& result, const Case& c) {
    // Drops the value and keeps the error, so results of any type share the checks above. A
    // success turns into a successful Status, which then fails the first assertion.
    expect(result ? Status{} : Status(std::unexpected(result.error())), c);
  }
};

TEST_F(ContentsReplies, AListingIsReadStrictly) {
  // The two fields that end an entry, without a trailing comma. They come after file_size in the
  // bodies, so a wrong size is met before them.
  const std::string entry = R"("obj_name":"a","last_update":"t")";
  // The column is that of the last character read. In the first row the text up to the colon after
  // is_system_library is 53 characters and null ends at 57; for the missing last_update it is the
  // entry's closing brace, at 94.
  const Case cases[] = {
      {200, R"({"repo_id":"lib","repo_name":"D","is_system_library":null,"dirent_list":[]})", "unexpectedResponse",
       "invalid type: null, expected a boolean at line 1 column 57"},
      {200, R"({"repo_id":"lib","repo_name":"D","dirent_list":[{"is_file":true,"file_size":3,)" + entry + "}]}",
       "unexpectedResponse", "invalid type: integer, expected a string at line 1 column 77"},
      {200, R"({"repo_id":"lib","repo_name":"D","dirent_list":[{"is_file":true,"obj_name":"a","file_size":""}]})",
       "unexpectedResponse", "missing field `last_update` at line 1 column 94"},
      {200, "  <html>oops</html>", "responseNotJson", ""},
      {200, "", "unexpectedResponse",
       "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1 column "
       "0"},
  };
  for (const Case& c : cases) {
    server.reply("GET", "/api/v2.1/admin/libraries/lib/dirents/", c.status, c.body);
    expect(admin_list_dirents(client(), "lib", "/"), c);
  }
  server.reply("GET", "/api/v2.1/admin/libraries/lib/dirents/", 200,
               R"({"repo_id":"lib","repo_name":"D","dirent_list":[{"is_file":true,"file_size":"0",)" + entry +
                   R"(},{"is_file":false,"file_size":"",)" + entry + "}]}");
  auto listed = admin_list_dirents(client(), "lib", "/x/");
  ASSERT_TRUE(listed.has_value());
  // A missing is_system_library reads as false, although an explicit null is refused above. An
  // empty size becomes no size, while "0" stays as text.
  EXPECT_FALSE(listed->is_system_library);
  EXPECT_EQ(listed->entries[0].size_text, "0");
  EXPECT_EQ(listed->entries[1].size_text, std::nullopt);
}

TEST_F(ContentsReplies, TheContentsCheck) {
  // The "Feature disabled." text is matched exactly, so other capitals fall through to
  // adminRightsRevoked. The detail of the deeply nested body is cut to 300 characters, the 10 of
  // {"detail": and 290 brackets, with an ellipsis behind them. Even 204 is refused, though it is a
  // success status.
  const Case cases[] = {
      {401, "", "invalidCredentials", ""},
      {403, R"({"error_msg":"Feature disabled."})", "contentBrowsingDisabled", ""},
      {403, R"({"error_msg":"feature Disabled."})", "adminRightsRevoked", ""},
      {403, "", "adminRightsRevoked", ""},
      {404, R"({"error_msg":"Folder /x not found."})", "pathNotFound", "Folder /x not found."},
      {404, "<html></html>", "pathNotFound", "HTML"},
      // Nested far deeper than a reader takes, the body reads as one that is not JSON.
      {404, test::deep_error_reply(100'000, "Folder /x not found."), "pathNotFound",
       R"({"detail":)" + std::string(290, '[') + "…"},
      {500, "", "unexpectedResponse", "HTTP 500: empty"},
      {204, "", "unexpectedResponse", "HTTP 204: empty"},
  };
  for (const Case& c : cases) {
    server.reply("GET", "/api/v2.1/admin/libraries/lib/dirents/", c.status, c.body);
    expect(admin_list_dirents(client(), "lib", "/"), c);
  }
}

TEST_F(ContentsReplies, TheHistoryCheckTakesOnlyTwoHundred) {
  // A 201 is refused although its body would read well. A 403 here means that the library has no
  // limit, while the same "Permission denied." means lost admin rights in the system library's
  // check. The number must be written as an integer, so 30.0 is refused.
  const Case cases[] = {
      {201, R"({"keep_days":3})", "unexpectedResponse", R"(HTTP 201: {"keep_days":3})"},
      {401, "", "invalidCredentials", ""},
      {403, R"({"error_msg":"Permission denied."})", "historyLimitNotApplicable", ""},
      {404, "", "libraryNotFound", ""},
      {520, R"({"error_msg":"Failed to set library history limit."})", "serverOperationFailed",
       "Failed to set library history limit."},
      {500, "", "unexpectedResponse", "HTTP 500: empty"},
      {200, R"({"keep_days":30.0})", "unexpectedResponse",
       "invalid type: floating point, expected i64 at line 1 column 17"},
      {200, R"({"keep_days":null})", "unexpectedResponse", "invalid type: null, expected i64 at line 1 column 17"},
      {200, "<p>", "responseNotJson", ""},
  };
  for (const Case& c : cases) {
    server.reply("PUT", "/api/v2.1/admin/libraries/lib/history-limit/", c.status, c.body);
    // The 3 that is sent plays no part in the outcome; the limit is read from the reply.
    expect(admin_set_history_limit(client(), "lib", 3), c);
  }
}

TEST_F(ContentsReplies, TheSystemLibraryCheckPassesTheServersTextOn) {
  // Unlike the two checks above, a 500 without a body is serverOperationFailed here, and its
  // detail is "empty" without the "HTTP 500: " in front. Plain text such as "conflict" passes
  // through as it is.
  const Case cases[] = {
      {403, R"({"error_msg":"Feature disabled."})", "contentBrowsingDisabled", ""},
      {403, R"({"error_msg":"Permission denied."})", "adminRightsRevoked", ""},
      {404, R"({"error_msg":"Folder /x not found."})", "pathNotFound", "Folder /x not found."},
      {500, R"({"error_msg":"Internal Server Error"})", "serverOperationFailed", "Internal Server Error"},
      {500, "", "serverOperationFailed", "empty"},
      {409, "conflict", "serverOperationFailed", "conflict"},
      {200, R"({"id":"s","name":"n","description":null})", "unexpectedResponse",
       "invalid type: null, expected a string at line 1 column 39"},
  };
  for (const Case& c : cases) {
    server.reply("GET", "/api/v2.1/admin/system-library/", c.status, c.body);
    expect(admin_system_library(client()), c);
  }
}

TEST_F(ContentsReplies, TransferLinksMustBeHttps) {
  const Case download_cases[] = {
      {200, R"({"download_url":null})", "unknownServerData", R"({"download_url":null})"},
      {200, "{}", "unknownServerData", "{}"},
      {200, R"({"download_url":3})", "unexpectedResponse",
       "invalid type: integer, expected a string at line 1 column 17"},
      {200, R"({"download_url":"http://h/files/t/a"})", "insecureUrl", "http://h/files/t/a"},
      {200, R"({"download_url":"HTTPS://h/files/t/a"})", "insecureUrl", "HTTPS://h/files/t/a"},
  };
  for (const Case& c : download_cases) {
    server.reply("GET", "/api/v2.1/admin/libraries/lib/dirent/", c.status, c.body);
    expect(admin_dirent_download_url(client(), "lib", "/a.txt"), c);
  }
  // The path is encoded and dl=1 follows it, which makes the endpoint answer with a link.
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/lib/dirent/?path=%2Fa.txt&dl=1");

  const Case link_cases[] = {
      {200, R"({"upload_link":"http://h/upload-aj/t"})", "insecureUrl", "http://h/upload-aj/t"},
      {200, R"({"upload_link":"https:/"})", "insecureUrl", "https:/"},
  };
  // The "https:/" row is one slash short of the full prefix, so a test for "https:" alone would
  // let it through.
  for (const Case& c : link_cases) {
    server.reply("GET", "/api/v2.1/admin/system-library/upload-link/", c.status, c.body);
    expect(admin_system_library_upload_link(client(), "/"), c);
  }
  // The local file does not exist either, so insecureUrl shows that the link is checked before the
  // file is opened. Status 0 and the empty body merely fill the row and appear in failure
  // messages.
  expect(admin_upload_system_library_file(client(), "http://h/upload-aj/t", "/nonexistent", "/"),
         {0, "", "insecureUrl", "http://h/upload-aj/t"});
}

}  // namespace
}  // namespace tarvane::api
