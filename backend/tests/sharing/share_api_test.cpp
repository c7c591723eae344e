// The share calls against the fake server: their raw targets and form
// bodies, the one status table every share call goes through, and the
// decoding of share records.

#include <gtest/gtest.h>

#include "api/admin_shares.hpp"
#include "commands/shares.hpp"
#include "support/deep_json.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

// The unnamed namespace gives this template internal linkage, so it does not clash with a template
// of the same name and signature in another test source of tarvane::api.
template <class T>
std::string outcome(const Result<T>& result) {
  if (result) return "ok";
  return std::string(result.error().code()) + (result.error().detail() ? " " + *result.error().detail() : "");
}

class ShareApi : public ::testing::Test {
 protected:
  // Always asks for the user listing of r1, yet the body may hold group records too: the decoder
  // takes the kind of target from each record and not from the share_type that was asked for.
  Result<std::vector<Share>> list_reply(const std::string& body, int status = 200) {
    server.reply("GET", "/api/v2.1/admin/shares/", status, body);
    return admin_list_user_shares(client, "r1");
  }

  // Has to be declared before the client, which is built from it; reversing the two would call
  // into a server that is not constructed yet.
  test::FakeSeafile server;
  ApiClient client = server.client();
};

TEST_F(ShareApi, ListingsAskForTheRootOfTheLibraryByShareType) {
  // An empty array is a valid listing, so both calls succeed and the checks can concentrate on the
  // request.
  server.reply("GET", ".*", 200, "[]");
  ASSERT_TRUE(admin_list_user_shares(client, "r 1/é"));
  // Query values are form-encoded: the space becomes a plus, the slash %2F, and é its two UTF-8
  // bytes, %C3%A9. The path is the encoded root, "/".
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/shares/?repo_id=r+1%2F%C3%A9&share_type=user&path=%2F");
  ASSERT_TRUE(admin_list_group_shares(client, "r1"));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/shares/?repo_id=r1&share_type=group&path=%2F");
  EXPECT_EQ(server.last_request().header("Authorization"), "Token test-token");
}

TEST_F(ShareApi, ChangesSendTheirPairsInOrderWithoutTheName) {
  // The update decodes its answer as a share record, so this reply needs permission, is_admin and
  // a target, or the call would fail after a correct request. The delete gets by with a plain
  // success object.
  server.reply("PUT", ".*", 200, R"({"group_id":42,"group_name":"Sales","permission":"r","is_admin":false})");
  server.reply("DELETE", ".*", 200, R"({"success":true})");
  // The target carries the name Sales, which must not turn up in the body below; the group is
  // identified by share_to=42 alone.
  auto updated = admin_update_share(client, "r1", ShareTarget::group(42, "Sales"), SharePermission::from_text("r"));
  ASSERT_TRUE(updated) << outcome(updated);
  auto request = server.last_request();
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.target, "/api/v2.1/admin/shares/");
  // Compared as one string, so a change in the order of the pairs fails the test as surely as a
  // change in a value.
  EXPECT_EQ(request.body, "repo_id=r1&path=%2F&share_type=group&share_to=42&permission=r");
  EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");

  // A server-own code is sent back exactly as it came.
  ASSERT_TRUE(admin_update_share(client, "r1", ShareTarget::group(-7), SharePermission::from_text("cloud-edit")));
  // The negative group id keeps its sign: ids are not limited to positive numbers.
  EXPECT_EQ(server.last_request().body, "repo_id=r1&path=%2F&share_type=group&share_to=-7&permission=cloud-edit");

  // A delete puts its pairs in the body as well, not in the query. The plus in the address must be
  // sent as %2B, because a bare plus in a form body means a space, as it does in the library id
  // here.
  ASSERT_TRUE(admin_delete_share(client, "r 1", ShareTarget::user("Ann+x@x.hu", "Ann")));
  request = server.last_request();
  EXPECT_EQ(request.method, "DELETE");
  EXPECT_EQ(request.target, "/api/v2.1/admin/shares/");
  EXPECT_EQ(request.body, "repo_id=r+1&path=%2F&share_type=user&share_to=Ann%2Bx%40x.hu");
}

TEST_F(ShareApi, EveryShareCallGoesThroughOneStatusTable) {
  // A 404 is told apart by the start of its message, with case and the following space counting:
  // "Folder /a" names a folder but "folder /a" falls back to libraryNotFound, as do a lone "User"
  // and "Group42". A 400 reports its error_msg, or the raw body when there is none. The deep 400
  // body shows the cut: 10 characters of {"detail": plus 290 brackets make 300, then the ellipsis.
  const struct {
    int status;
    std::string body;
    std::string expected;
  } cases[] = {
      {201, "[]", "ok"},
      {204, "", "unexpectedResponse HTTP 204: empty"},
      {400, R"({"error_msg":"The permission invalid. Try r or rw."})",
       "invalidSharePermission The permission invalid. Try r or rw."},
      {400, R"({"error_msg":"share_type invalid."})", "unexpectedResponse share_type invalid."},
      {400, R"({"detail":"x"})", R"(unexpectedResponse {"detail":"x"})"},
      {401, "{}", "invalidCredentials"},
      {402, "{}", "unexpectedResponse HTTP 402: {}"},
      {403, R"({"error_msg":"Permission denied."})", "shareManagementNotPermitted"},
      {404, R"({"error_msg":"Folder /a not found."})", "folderNotFound"},
      {404, R"({"error_msg":"folder /a not found."})", "libraryNotFound"},
      {404, R"({"error_msg":"User bob@x.hu not found."})", "shareTargetNotFound User bob@x.hu not found."},
      {404, R"({"error_msg":"User"})", "libraryNotFound"},
      {404, R"({"error_msg":"Group 42 not found"})", "shareTargetNotFound Group 42 not found"},
      {404, R"({"error_msg":"Group42 not found"})", "libraryNotFound"},
      {404, R"({"error_msg":"Shared items not found"})", "shareNotFound"},
      {404, R"({"error_msg":"Library r1 not found."})", "libraryNotFound"},
      {404, "<html><body>Not Found</body></html>", "libraryNotFound"},
      // Nested far deeper than a reader takes, the body reads as one that is not JSON.
      {404, test::deep_error_reply(100'000, "Folder /a not found."), "libraryNotFound"},
      {400, test::deep_error_reply(100'000, "share_type invalid."),
       std::string("unexpectedResponse ") + R"({"detail":)" + std::string(290, '[') + "…"},
      {500, "<html>oops</html>", "unexpectedResponse HTTP 500: HTML"},
  };
  // Each row is served to a read and to a change, so a call that mapped statuses by its own rules
  // would differ in one of the two checks.
  for (const auto& c : cases) {
    server.reply("GET", ".*", c.status, c.body);
    server.reply("DELETE", ".*", c.status, c.body);
    EXPECT_EQ(outcome(admin_list_user_shares(client, "r1")), c.expected) << c.status << " " << c.body;
    EXPECT_EQ(outcome(admin_delete_share(client, "r1", ShareTarget::user("a@x"))), c.expected) << c.body;
  }
}

TEST_F(ShareApi, RecordsNameTheirTargetAndAdminWins) {
  // An email takes precedence over a group id, as in bob's record, while a null email gives way to
  // the id. A true is_admin turns "rw" into "admin". Otherwise the permission text is kept as
  // sent, capital R and empty string included, and a null or absent name becomes empty.
  auto shares = list_reply(R"([
    {"user_email":"ann@x.hu","user_name":"Ann","permission":"rw","is_admin":true},
    {"user_email":"bob@x.hu","group_id":3,"permission":"R","is_admin":false},
    {"user_email":"cy@x.hu","user_name":null,"permission":"","is_admin":false},
    {"user_email":null,"group_id":-4,"group_name":"--","permission":"r","is_admin":false},
    {"group_id":5,"permission":"cloud-edit","is_admin":false,"share_type":"group"}
  ])");
  ASSERT_TRUE(shares) << outcome(shares);
  Json entries = share_dtos(*shares);
  // Parsing and dumping the expected text removes its layout, so both sides are compact JSON and
  // can be compared as strings.
  EXPECT_EQ(entries.dump(), Json::parse(R"([
    {"target":{"kind":"user","email":"ann@x.hu","name":"Ann"},"permission":"admin"},
    {"target":{"kind":"user","email":"bob@x.hu","name":""},"permission":"R"},
    {"target":{"kind":"user","email":"cy@x.hu","name":""},"permission":""},
    {"target":{"kind":"group","id":-4,"name":"--"},"permission":"r"},
    {"target":{"kind":"group","id":5,"name":""},"permission":"cloud-edit"}
  ])")
                                .dump());
  // The key joins kind and identifier with a colon, so a user and a group cannot share one. The
  // display name is not part of it.
  EXPECT_EQ((*shares)[0].target.key(), "user:ann@x.hu");
  EXPECT_EQ((*shares)[3].target.key(), "group:-4");
}

TEST_F(ShareApi, UndecodableRepliesFailTheWholeListing) {
  // A record of the wrong shape gives unexpectedResponse: permission or is_admin missing, 0 in
  // place of a boolean, an id sent as text, or 9223372036854775808, one above the largest signed
  // 64-bit value. A well-formed record that names no target gives unknownServerData. In the last
  // row a good record comes first, and the listing still fails as a whole.
  const struct {
    std::string body;
    std::string code;
  } cases[] = {
      {"[]", "ok"},
      {"  \n<!DOCTYPE html>", "responseNotJson"},
      {R"({"shares":[]})", "unexpectedResponse"},
      {R"([{"user_email":"a@x","permission":"r"}])", "unexpectedResponse"},
      {R"([{"user_email":"a@x","is_admin":false}])", "unexpectedResponse"},
      {R"([{"user_email":"a@x","permission":"r","is_admin":0}])", "unexpectedResponse"},
      {R"([{"group_id":"3","permission":"r","is_admin":false}])", "unexpectedResponse"},
      {R"([{"group_id":9223372036854775808,"permission":"r","is_admin":false}])", "unexpectedResponse"},
      {R"([{"user_email":"a@x","user_email":"b@x","permission":"r","is_admin":false}])", "unexpectedResponse"},
      {R"([] x)", "unexpectedResponse"},
      {"", "unexpectedResponse"},
      {R"([{"user_email":"a@x","permission":"r","is_admin":false},
           {"user_email":null,"permission":"r","is_admin":false}])",
       "unknownServerData"},
  };
  for (const auto& c : cases) {
    auto shares = list_reply(c.body);
    EXPECT_EQ(shares ? "ok" : std::string(shares.error().code()), c.code) << c.body;
  }
  // With neither key present, the detail lists both fields that could have named the target.
  auto missing = list_reply(R"([{"permission":"r","is_admin":false}])");
  EXPECT_EQ(outcome(missing), "unknownServerData user_email, group_id");
  auto positioned = list_reply("[{\"user_email\":\"a@x\",\n\"permission\":\"r\"}]");
  ASSERT_FALSE(positioned);
  EXPECT_NE(positioned.error().detail()->find("is_admin"), std::string::npos);
  EXPECT_NE(positioned.error().detail()->find(" at line 2 column "), std::string::npos);
}

TEST_F(ShareApi, AnUpdateAnswersTheShareAsTheServerHoldsIt) {
  // The reply differs from the request on purpose: the name is sent by the server alone, and the
  // permission arrives as "rw" with is_admin set. The expected share can therefore come only from
  // decoding the reply.
  server.reply("PUT", ".*", 200, R"({"user_email":"ann@x.hu","user_name":"Ann","permission":"rw","is_admin":true})");
  auto share = admin_update_share(client, "r1", ShareTarget::user("ann@x.hu"), SharePermission::from_text("admin"));
  ASSERT_TRUE(share) << outcome(share);
  EXPECT_EQ(share_dto(*share).dump(),
            R"({"target":{"kind":"user","email":"ann@x.hu","name":"Ann"},"permission":"admin"})");
  // An empty array is a good listing but no answer to an update, which must be a single record.
  server.reply("PUT", ".*", 200, "[]");
  EXPECT_EQ(outcome(admin_update_share(client, "r1", ShareTarget::user("a@x"), SharePermission::from_text("r")))
                .substr(0, 18),
            "unexpectedResponse");
}

TEST(ShareTargetInputs, KindsAreExactAndEmailsTrimmed) {
  const struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {R"({"kind":"user","email":"  ann@x.hu\t","name":"Ann"})", R"({"kind":"user","email":"ann@x.hu","name":""})"},
      {R"({"kind":"user","email":" \u3000 "})", "emptyUsername"},
      {R"({"kind":"user","email":null})", "invalidRequestData email"},
      {R"({"kind":"user","id":3})", "invalidRequestData email"},
      {R"({"kind":"group","id":0})", R"({"kind":"group","id":0,"name":""})"},
      {R"({"kind":"group","id":-12,"email":"x"})", R"({"kind":"group","id":-12,"name":""})"},
      {R"({"kind":"group"})", "invalidRequestData id"},
      {R"({"kind":"User","email":"a@x"})", "invalidRequestData \"User\""},
      {R"({"kind":" user","email":"a@x"})", "invalidRequestData \" user\""},
  };
  for (const auto& c : cases) {
    // Input passes two stages: from_json checks the JSON types, then share_target_from_input
    // applies the rules. The assertion below requires each row to pass the first stage, so the
    // errors in the table come from the second.
    auto input = ShareTargetInput::from_json(Json::parse(c.input));
    ASSERT_TRUE(input) << input.error();
    auto target = share_target_from_input(*input);
    EXPECT_EQ(target ? share_target_dto(*target).dump() : outcome(target), c.expected) << c.input;
  }
  // Shapes the reader refuses before any rule is asked.
  for (const char* refused :
       {R"({"email":"a@x"})", R"({"kind":1})", R"({"kind":"group","id":"3"})", R"({"kind":"group","id":1.5})",
        R"({"kind":"group","id":9223372036854775808})", R"({"kind":"user","email":5})", R"("user")"}) {
    // A missing or null email gets past this stage and is refused by the rules above, but an email
    // of type number is stopped here. So are a missing kind, a fractional id and an id beyond the
    // signed 64-bit range.
    EXPECT_FALSE(ShareTargetInput::from_json(Json::parse(refused))) << refused;
  }
}

}  // namespace
}  // namespace tarvane::api
