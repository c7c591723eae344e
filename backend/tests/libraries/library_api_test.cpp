// The libraries API against the fake server: the raw targets and form
// bodies, the decoding of library and trash records, the two reply checks
// and the library-name rule.

#include <gtest/gtest.h>

#include "api/admin_libraries.hpp"
#include "commands/libraries.hpp"
#include "commands/library_trash.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

// The tests call the API functions directly, without commands or a session. Most of them register
// a reply, make a call and compare the outcome as one string.
class LibraryApi : public ::testing::Test {
 protected:
  // The code and detail of a failure, or "ok".
  template <class T>
  static std::string outcome(const Result<T>& result) {
    // The detail is appended only when there is one. An expected string that is a bare code
    // therefore also asserts that the failure carries no detail.
    if (result) return "ok";
    return std::string(result.error().code()) + (result.error().detail() ? " " + *result.error().detail() : "");
  }

  // A list reply with one library object made of `fields`.
  static std::string page_with(const std::string& fields) {
    // The fields are pasted in as raw text, so a test can write what a JSON builder would not,
    // such as the same key twice.
    return R"({"page_info":{"has_next_page":false,"current_page":1},"repos":[{)" + fields + "}]}";
  }

  // The request is the same each time, so a difference in outcome comes from the body or the
  // status. Calling it again puts a new reply in place of the one before.
  Result<LibraryPage> list_reply(const std::string& body, int status = 200) {
    server.reply("GET", "/api/v2.1/admin/libraries/", status, body);
    return admin_list_libraries(client, 1, 25, std::nullopt);
  }

  // The server must stay declared before the client: members are initialised in order of
  // declaration, and the client is made from the server.
  test::FakeSeafile server;
  ApiClient client = server.client();
};

TEST_F(LibraryApi, ListTargetsCarryTheOrderOnlyWhenSorted) {
  // This is about the smallest list reply that decodes: page_info must be there, but it may be
  // empty and the libraries may be missing.
  server.reply("GET", ".*", 200, R"({"page_info":{}})");
  ASSERT_TRUE(admin_list_libraries(client, 3, 25, std::nullopt));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?page=3&per_page=25");
  ASSERT_TRUE(admin_list_libraries(client, 2, 25, LibraryOrder::file_count));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?page=2&per_page=25&order_by=file_count");
  // Zero for the page and the page size goes out as given, neither raised to 1 nor left out.
  ASSERT_TRUE(admin_list_libraries(client, 0, 0, LibraryOrder::size));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?page=0&per_page=0&order_by=size");
  EXPECT_EQ(server.last_request().header("Authorization"), "Token test-token");
}

// Query values use form encoding: a space becomes "+", a real plus %2B and a slash %2F. The
// accented letter is two bytes in UTF-8 and so turns into %C3%A9.
TEST_F(LibraryApi, SearchTargetsEncodeTheQueryValue) {
  // Search replies have an envelope of their own, which needs a name, though an empty one will do,
  // and no page_info.
  server.reply("GET", ".*", 200, R"({"name":"","repos":[]})");
  ASSERT_TRUE(admin_libraries_by_owner(client, "1@seafile_group"));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?owner=1%40seafile_group");
  ASSERT_TRUE(admin_libraries_by_owner(client, "a b+c@x.hu"));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?owner=a+b%2Bc%40x.hu");
  ASSERT_TRUE(admin_search_libraries_by_name(client, "Q4 plan/é"));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?name=Q4+plan%2F%C3%A9");
}

TEST_F(LibraryApi, UpdateSendsItsPairsInTheirFixedOrder) {
  // The status must be present for the reply to decode, and without it each update below would
  // fail after being sent.
  const std::string record = R"({"id":"r1","status":"normal"})";
  server.reply("PUT", ".*", 200, record);
  // The pairs go out as name, status, owner and reshare, whatever subset is set. Setting an owner
  // also sends the reshare flag, as false when it was left alone, so a transfer states its choice
  // explicitly.
  const struct {
    LibraryUpdate update;
    std::string body;
  } cases[] = {
      {{.name = "New name"}, "name=New+name"},
      {{.status = LibraryStatus::read_only}, "status=read-only"},
      {{.status = LibraryStatus::normal}, "status=normal"},
      {{.owner = "1@seafile_group"}, "owner=1%40seafile_group&reshare=false"},
      {{.owner = "b@x.hu", .reshare = true}, "owner=b%40x.hu&reshare=true"},
      {{.name = "n", .status = LibraryStatus::normal, .owner = "o@x", .reshare = true},
       "name=n&status=normal&owner=o%40x&reshare=true"},
      // Without an owner the flag is not sent.
      {{.reshare = true}, ""},
  };
  for (const auto& c : cases) {
    auto updated = admin_update_library(client, "r1", c.update);
    ASSERT_TRUE(updated) << outcome(updated);
    const auto request = server.last_request();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.target, "/api/v2.1/admin/libraries/r1/");
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  }
}

// Percent-encoding leaves dots as they are, so it cannot stop "." or ".." from being resolved as
// path segments. That is why these two ids need a check of their own, made before a request goes
// out.
TEST_F(LibraryApi, IdsThatWouldClimbAPathLevelAreRefusedBeforeSending) {
  for (const std::string id : {".", ".."}) {
    EXPECT_EQ(outcome(admin_update_library(client, id, {.name = "x"})), "invalidRequestData repoId");
    EXPECT_EQ(outcome(admin_delete_library(client, id)), "invalidRequestData repoId");
    EXPECT_EQ(outcome(admin_restore_library(client, id)), "invalidRequestData repoId");
    // Otherwise a DELETE on "trash-libraries/" itself would empty the trash.
    EXPECT_EQ(outcome(admin_purge_library(client, id)), "invalidRequestData repoId");
  }
  EXPECT_TRUE(server.requests().empty());
  // A slash inside an id is encoded and stays within one segment. A space becomes %20 in a path,
  // unlike the "+" used in queries. Three dots have no special meaning in a path, so that id
  // passes unchanged.
  EXPECT_EQ(library_path("a/b c"), "api/v2.1/admin/libraries/a%2Fb%20c/");
  EXPECT_EQ(trash_library_path("..."), "api/v2.1/admin/trash-libraries/.../");
}

TEST_F(LibraryApi, TrashCallsUseTheirMethodsAndBodies) {
  server.reply("GET", ".*", 200, R"({"page_info":{}})");
  // An empty object is enough for these writes, because they return no record. An update, in
  // contrast, has to decode one.
  server.reply("PUT", ".*", 200, "{}");
  server.reply("DELETE", ".*", 200, "{}");
  ASSERT_TRUE(admin_list_trash_libraries(client, 0, 0));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/trash-libraries/?page=0&per_page=0");
  ASSERT_TRUE(admin_restore_library(client, "r-1"));
  auto request = server.last_request();
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.target, "/api/v2.1/admin/trash-libraries/r-1/");
  EXPECT_EQ(request.body, "");
  // The restore has nothing to send, yet it still declares the form content type.
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
  ASSERT_TRUE(admin_purge_library(client, "r-1"));
  request = server.last_request();
  EXPECT_EQ(request.method, "DELETE");
  EXPECT_EQ(request.target, "/api/v2.1/admin/trash-libraries/r-1/");
  EXPECT_EQ(request.body, "");
  // This differs from the purge above only in the missing id, which is what makes an id that
  // resolves to nothing so costly.
  ASSERT_TRUE(admin_empty_library_trash(client));
  request = server.last_request();
  EXPECT_EQ(request.method, "DELETE");
  EXPECT_EQ(request.target, "/api/v2.1/admin/trash-libraries/");
  // Deleting a library and purging it take the same id and method, and the path alone tells them
  // apart.
  ASSERT_TRUE(admin_delete_library(client, "r-1"));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/r-1/");
}

// Status is the one field a record must have, since the first row passes with nothing else. Its
// two values are matched exactly, so a capital letter or a trailing space makes it unknown. Other
// fields may be absent, but a null name is refused. Numbers must be written as integers: 1e3 is
// refused though its value is whole.
TEST_F(LibraryApi, LibraryRecordsDecodeByTheirTable) {
  // What each record gives: "ok", or the start of the failure.
  const struct {
    std::string fields;
    std::string result;
  } cases[] = {
      {R"("status":"normal")", "ok"},
      {R"("status":"read-only")", "ok"},
      {R"("id":"x")", "unexpectedResponse missing field `status` at line 1 column "},
      {R"("status":"Read-only")", "unknownServerData \"Read-only\""},
      {R"("status":"normal ")", "unknownServerData \"normal \""},
      {R"("status":null)", "unexpectedResponse invalid type: null"},
      {R"("status":"normal","size":1.5)", "unexpectedResponse invalid type: floating point"},
      {R"("status":"normal","size":"12")", "unexpectedResponse invalid type: string"},
      {R"("status":"normal","file_count":1e3)", "unexpectedResponse invalid type: floating point"},
      {R"("status":"normal","encrypted":1)", "unexpectedResponse invalid type: integer"},
      {R"("status":"normal","name":null)", "unexpectedResponse invalid type: null"},
      {R"("status":"normal","owner_name":null)", "unexpectedResponse invalid type: null"},
      {R"("status":"normal","last_modified":"yesterday")", "unexpectedResponse "},
      {R"("status":"normal","last_modified":5)", "unexpectedResponse "},
      {R"("status":"normal","id":"a","id":"b")", "unexpectedResponse duplicate field `id`"},
  };
  for (const auto& c : cases) {
    // The expected texts stop before the position and the rest of the message, so failures are
    // compared by their beginning. A success is compared in full.
    const std::string got = outcome(list_reply(page_with(c.fields)));
    if (c.result == "ok")
      EXPECT_EQ(got, "ok") << c.fields;
    else
      EXPECT_TRUE(got.starts_with(c.result)) << c.fields << " → " << got;
  }
}

TEST_F(LibraryApi, FieldsMoveOverWithTheirDefaultsAndConversions) {
  // Texts are passed on untouched, including the spaces around the name and the empty group name,
  // which does not become null. A negative size is raised to 0, the time moves from 10:20:30 at
  // +02:00 to 08:20:30 UTC, and the unknown field is ignored.
  auto page = list_reply(
      page_with(R"("id":"r1","name":" Docs ","owner":"3@seafile_group","owner_name":"","owner_contact_email":"",)"
                R"("group_name":"","size":-5,"file_count":7,"encrypted":true,"status":"read-only",)"
                R"("last_modified":"2024-05-01T10:20:30+02:00","extra":{"x":[1]})"));
  ASSERT_TRUE(page) << outcome(page);
  ASSERT_EQ(page->libraries.size(), 1u);
  EXPECT_EQ(library_dto(page->libraries[0]).dump(),
            R"({"id":"r1","owner":"3@seafile_group","name":" Docs ","ownerName":"","ownerContactEmail":"",)"
            R"("groupName":"","size":0,"fileCount":7,"encrypted":true,"status":"read-only",)"
            R"("lastModified":"2024-05-01T08:20:30+00:00"})");

  // A null group name stays null, unlike the empty one above, and an empty time becomes null. The
  // fields left out get empty strings, zeros and false.
  page = list_reply(page_with(R"("status":"normal","group_name":null,"last_modified":"")"));
  ASSERT_TRUE(page);
  EXPECT_EQ(library_dto(page->libraries[0]).dump(),
            R"({"id":"","owner":"","name":"","ownerName":"","ownerContactEmail":"","groupName":null,)"
            R"("size":0,"fileCount":0,"encrypted":false,"status":"normal","lastModified":null})");
  // The size is the largest signed 64-bit value. A detour through a double would round it, so the
  // exact match shows that it stays an integer.
  page = list_reply(page_with(R"("status":"normal","last_modified":null,"size":9223372036854775807)"));
  ASSERT_TRUE(page);
  const Json dto = library_dto(page->libraries[0]);
  EXPECT_EQ(dto["groupName"], nullptr);
  EXPECT_EQ(dto["lastModified"], nullptr);
  EXPECT_EQ(dto["size"], 9223372036854775807ULL);
  // The time reader also takes a space between date and time and a lower-case zone name. The
  // fraction .25 is written out as three digits.
  page = list_reply(page_with(R"("status":"normal","last_modified":"2024-05-01 10:20:30.25 utc")"));
  ASSERT_TRUE(page);
  EXPECT_EQ(library_dto(page->libraries[0])["lastModified"], "2024-05-01T10:20:30.250+00:00");
}

TEST_F(LibraryApi, EnvelopesNeedTheirRequiredKeys) {
  // The libraries alone do not make a valid page. The paging data is required, while the list
  // itself may be missing, as the next reply shows.
  auto page = list_reply(R"({"repos":[]})");
  ASSERT_FALSE(page);
  EXPECT_EQ(page.error().code(), "unexpectedResponse");
  EXPECT_TRUE(page.error().detail()->starts_with("missing field `page_info`")) << *page.error().detail();

  page = list_reply(R"({"page_info":{"has_next_page":true,"current_page":4}})");
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->libraries.empty());
  EXPECT_EQ(page->page_info, (PageInfo{true, 4}));
  // An empty page_info means the first page with nothing after it.
  page = list_reply(R"({"page_info":{}})");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->page_info, (PageInfo{false, 1}));

  // The library in this reply is valid, so the failure can come only from the missing name in the
  // search envelope.
  server.reply("GET", "/api/v2.1/admin/libraries/", 200, R"({"repos":[{"status":"normal"}]})");
  auto found = admin_libraries_by_owner(client, "o@x");
  ASSERT_FALSE(found);
  EXPECT_TRUE(found.error().detail()->starts_with("missing field `name`")) << *found.error().detail();
  server.reply("GET", "/api/v2.1/admin/libraries/", 200, R"({"name":""})");
  found = admin_search_libraries_by_name(client, "x");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->empty());
  // One bad library fails the whole reply.
  server.reply("GET", "/api/v2.1/admin/libraries/", 200,
               R"({"name":"","repos":[{"status":"normal"},{"status":"locked"}]})");
  // The first library was readable, but no partial list is returned. The detail quotes the status
  // that was not recognised.
  EXPECT_EQ(outcome(admin_search_libraries_by_name(client, "x")), "unknownServerData \"locked\"");
}

// The status decides first, so a 403 with an HTML body is still a loss of rights and not a bad
// reply. The body is read only for 200 and 201 among the statuses tried, and a 204 fails because a
// list is expected. For the statuses without a code of their own, the detail gives the number and
// a short word for the body.
TEST_F(LibraryApi, TheReadCheckMapsStatusesBeforeTheBody) {
  const struct {
    int status;
    std::string body;
    std::string result;
  } cases[] = {
      {201, R"({"page_info":{}})", "ok"},
      {401, "", "invalidCredentials"},
      {403, "<html>denied</html>", "adminRightsRevoked"},
      {404, R"({"error_msg":"x"})", "libraryNotFound"},
      {500, "", "unexpectedResponse HTTP 500: empty"},
      {500, "<html/>", "unexpectedResponse HTTP 500: HTML"},
      {204, "", "unexpectedResponse HTTP 204: empty"},
      {200, "\n\n  <html>oops</html>", "responseNotJson"},
      // The reader's own words follow, with the position.
      {200, "", "unexpectedResponse "},
      {200, R"({"page_info":{}} x)", "unexpectedResponse "},
  };
  for (const auto& c : cases) {
    const std::string got = outcome(list_reply(c.body, c.status));
    // A trailing space in the expected text marks a row whose message is not fixed. It is matched
    // by its beginning and must also contain a position.
    if (c.result.ends_with(' '))
      EXPECT_TRUE(got.starts_with(c.result) && got.find(" at line ") != std::string::npos) << got;
    else
      EXPECT_EQ(got, c.result) << c.status << " " << c.body;
  }
  // The same 404 gets a different code depending on where the library was looked for: in the trash
  // or among the live ones.
  server.reply("GET", ".*", 404, "{}");
  EXPECT_EQ(outcome(admin_list_trash_libraries(client, 1, 25)), "libraryNotInTrash");
  EXPECT_EQ(outcome(admin_libraries_by_owner(client, "o@x")), "libraryNotFound");
  server.reply("PUT", ".*", 404, "{}");
  // A 204 is a failure for purging and emptying as well, even though such a status often confirms
  // a delete.
  server.reply("DELETE", ".*", 204, "");
  EXPECT_EQ(outcome(admin_restore_library(client, "r")), "libraryNotInTrash");
  EXPECT_EQ(outcome(admin_purge_library(client, "r")), "unexpectedResponse HTTP 204: empty");
  EXPECT_EQ(outcome(admin_empty_library_trash(client)), "unexpectedResponse HTTP 204: empty");
}

TEST_F(LibraryApi, TheWriteCheckTakesItsRowsInOrder) {
  // The text is pasted in without escaping, so a message must not contain quotes or backslashes.
  const auto msg = [](const std::string& text) { return R"({"error_msg":")" + text + R"("})"; };
  // Overlapping messages fix the order: "System library: name invalid." fits two rows and must
  // count as a protected library. The message picks the code for 400, 403 and 404 but is ignored
  // for 401. A missing transfer target needs "User" with a capital and a space after it, so "Userb
  // not found." falls back to the library.
  const struct {
    int status;
    std::string body;
    std::string result;
  } cases[] = {
      {200, "{}", "ok"},
      {201, "{}", "ok"},
      {204, "", "unexpectedResponse HTTP 204: empty"},
      {400, msg("System library can not be deleted."), "systemLibraryProtected System library can not be deleted."},
      {400, msg("System library: name invalid."), "systemLibraryProtected System library: name invalid."},
      {400, msg("Library can not be transferred to owner."),
       "transferRejected Library can not be transferred to owner."},
      {400, msg("name invalid."), "invalidLibraryName name invalid."},
      {400, msg("status invalid."), "unexpectedResponse status invalid."},
      {400, msg("owner invalid."), "unexpectedResponse owner invalid."},
      {400, "<html><body>Bad request</body></html>", "unexpectedResponse HTML"},
      {400, "", "unexpectedResponse empty"},
      {401, msg("Transfer failed"), "invalidCredentials"},
      {402, "{}", "unexpectedResponse HTTP 402: {}"},
      {403, msg("Transfer failed: role of b@x is guest, can not add library."),
       "transferRejected Transfer failed: role of b@x is guest, can not add library."},
      {403, msg("Can not transfer organization library."), "transferRejected Can not transfer organization library."},
      {403, msg("Can not transfer library to organization user b@x."),
       "transferRejected Can not transfer library to organization user b@x."},
      {403, msg("Can not transfer library to an organization department."),
       "transferRejected Can not transfer library to an organization department."},
      {403, msg("Permission denied."), "adminRightsRevoked"},
      {403, "<html/>", "adminRightsRevoked"},
      {404, msg("User b@x.hu not found."), "transferTargetNotFound User b@x.hu not found."},
      {404, msg("User 3@seafile_group not found."), "transferTargetNotFound User 3@seafile_group not found."},
      {404, msg("user b@x.hu not found."), "libraryNotFound"},
      {404, msg("User"), "libraryNotFound"},
      {404, msg("Userb not found."), "libraryNotFound"},
      {404, msg("Library r1 not found."), "libraryNotFound"},
      {409, "<html/>", "unexpectedResponse HTTP 409: HTML"},
  };
  // Each row runs twice, once through the check itself and once through the delete call, which
  // must reach the same outcome. The path of the first request is arbitrary, since the reply
  // matches any.
  for (const auto& c : cases) {
    server.reply("PUT", ".*", c.status, c.body);
    EXPECT_EQ(outcome(check_library_write_response(put_form(client, "x/", {}))), c.result) << c.status << c.body;
    server.reply("DELETE", ".*", c.status, c.body);
    EXPECT_EQ(outcome(admin_delete_library(client, "r1")), c.result) << c.status << c.body;
  }
}

TEST_F(LibraryApi, AnUpdateAnswersWithTheRecordItWasSent) {
  // A space after the closing brace is accepted. The last reply in this test has a word there
  // instead, and that one is refused.
  server.reply("PUT", ".*", 200, R"({"id":"r1","name":"N","status":"read-only","encrypted":false} )");
  auto updated = admin_update_library(client, "r1", {.status = LibraryStatus::read_only});
  ASSERT_TRUE(updated) << outcome(updated);
  EXPECT_EQ(updated->name, "N");
  EXPECT_EQ(updated->status, LibraryStatus::read_only);
  // The one request shows that the returned record is read from the answer to the PUT and not
  // fetched afterwards.
  EXPECT_EQ(server.requests().size(), 1u);
  // The server answered 200, so an error from this call means that the record could not be read,
  // not that the change was refused.
  server.reply("PUT", ".*", 200, R"({"id":"r1","status":"archived"})");
  EXPECT_EQ(outcome(admin_update_library(client, "r1", {.name = "x"})), "unknownServerData \"archived\"");
  server.reply("PUT", ".*", 200, " \r\n<!DOCTYPE html>");
  EXPECT_EQ(outcome(admin_update_library(client, "r1", {.name = "x"})), "responseNotJson");
  server.reply("PUT", ".*", 200, R"({"id":"r1","status":"normal"} trailing)");
  EXPECT_TRUE(outcome(admin_update_library(client, "r1", {.name = "x"})).starts_with("unexpectedResponse "));
}

TEST(LibraryNames, TheRuleTrimsRefusesAndPasses) {
  // Only a name that is exactly ".." is reserved, so a single dot, three dots and dots inside a
  // name pass. A backslash passes too. The two symbols, U+1F2FF and U+1FAD7, lie just outside the
  // range of refused characters.
  for (const auto& [typed, sent] : {std::pair<std::string, std::string>{"  Docs  ", "Docs"},
                                    {".", "."},
                                    {"a..b", "a..b"},
                                    {"...", "..."},
                                    {"\u3000x\u00A0", "x"},
                                    {"tile \U0001F2FF", "tile \U0001F2FF"},
                                    {"nut \U0001FAD7", "nut \U0001FAD7"},
                                    {"a\\b", "a\\b"}}) {
    EXPECT_EQ(validate_library_name(typed), sent) << typed;
  }
  // Trimming comes first, so " .. " is reserved as well. U+1F300 and U+1FAD6 are refused while
  // their neighbours in the table above pass, which marks both ends of the range. With two bad
  // characters the first is reported: the emoji in one row and the slash in the other.
  for (const auto& [typed, code, detail] :
       {std::tuple<std::string, std::string, std::optional<std::string>>{"", "emptyLibraryName", std::nullopt},
        {" \t\u2003", "emptyLibraryName", std::nullopt},
        {"..", "libraryNameReserved", std::nullopt},
        {" .. ", "libraryNameReserved", std::nullopt},
        {"a/b", "libraryNameHasDisallowedCharacter", "/"},
        {"star \U0001F31F", "libraryNameHasDisallowedCharacter", "\U0001F31F"},
        {"\U0001F300", "libraryNameHasDisallowedCharacter", "\U0001F300"},
        {"\U0001FAD6", "libraryNameHasDisallowedCharacter", "\U0001FAD6"},
        {"x\U0001F600/y", "libraryNameHasDisallowedCharacter", "\U0001F600"},
        {"x/\U0001F600", "libraryNameHasDisallowedCharacter", "/"}}) {
    auto refused = validate_library_name(typed);
    ASSERT_FALSE(refused) << typed;
    EXPECT_EQ(refused.error().code(), code) << typed;
    EXPECT_EQ(refused.error().detail(), detail) << typed;
  }
}

// Trash records have no status and no required field, so the third one decodes from almost
// nothing. The size in the first one is ignored.
TEST_F(LibraryApi, TrashPagesDecodeByTheirTable) {
  server.reply(
      "GET", ".*", 200,
      R"({"repos":[{"id":"t1","name":"Old","owner":"3@seafile_group","owner_name":"3","group_name":"Sales",)"
      R"("delete_time":"2024-05-01T10:00:00+02:00","size":5},{"id":"t2","delete_time":"2024-05-01T10:00:00.25Z"},)"
      R"({"delete_time":"  ","group_name":null}],"page_info":{"has_next_page":true}})");
  auto page = admin_list_trash_libraries(client, 1, 25);
  ASSERT_TRUE(page) << outcome(page);
  // The reply leaves out the current page, so it falls back to 1 while the next-page flag is kept.
  EXPECT_EQ(page->page_info, (PageInfo{true, 1}));
  ASSERT_EQ(page->repos.size(), 3u);
  EXPECT_EQ(trash_library_dto(page->repos[0]).dump(),
            R"({"id":"t1","name":"Old","owner":"3@seafile_group","ownerName":"3","groupName":"Sales",)"
            R"("deleteTime":"2024-05-01T08:00:00+00:00"})");
  // A time already in UTC keeps its hour, and its fraction is again widened to three digits.
  EXPECT_EQ(trash_library_dto(page->repos[1])["deleteTime"], "2024-05-01T10:00:00.250+00:00");
  EXPECT_EQ(trash_library_dto(page->repos[1])["ownerName"], "");
  EXPECT_EQ(trash_library_dto(page->repos[2]).dump(),
            R"({"id":"","name":"","owner":"","ownerName":"","groupName":null,"deleteTime":null})");

  // The owner's name may be absent but not null, whereas the group's name may be null, as the
  // third record above shows. A repeated key is refused even when both values agree.
  const struct {
    std::string body;
    std::string starts;
  } refused[] = {
      {R"({"repos":[]})", "unexpectedResponse missing field `page_info`"},
      {R"({"repos":[{"owner_name":null}],"page_info":{}})", "unexpectedResponse invalid type: null"},
      {R"({"repos":[{"delete_time":"soon"}],"page_info":{}})", "unexpectedResponse "},
      {R"({"repos":[{"id":"a","id":"a"}],"page_info":{}})", "unexpectedResponse duplicate field `id`"},
      {R"({"repos":[5],"page_info":{}})", "unexpectedResponse invalid type: integer, expected struct RawTrashLibrary"},
      {R"("x")", "unexpectedResponse invalid type: string, expected struct TrashEnvelope"},
      {" \n<html>", "responseNotJson"},
  };
  for (const auto& c : refused) {
    server.reply("GET", ".*", 200, c.body);
    const std::string got = outcome(admin_list_trash_libraries(client, 1, 25));
    EXPECT_TRUE(got.starts_with(c.starts)) << c.body << " → " << got;
  }
  // Here the status is reported instead of responseNotJson, so the check for an HTML page applies
  // only once the status has passed.
  server.reply("GET", ".*", 500, "<html>x</html>");
  EXPECT_EQ(outcome(admin_list_trash_libraries(client, 1, 25)), "unexpectedResponse HTTP 500: HTML");
}

}  // namespace
}  // namespace tarvane::api
