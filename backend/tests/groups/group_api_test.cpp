// The groups API against the fake server: reply checks, membership calls
// and group libraries, on the wire and in their decoding.

#include <gtest/gtest.h>

#include "api/admin_groups.hpp"
#include "support/fake_seafile.hpp"

namespace tarvane::api {
namespace {

class GroupApi : public ::testing::Test {
 protected:
  // The code and detail of a failure, or "ok".
  template <class T>
  static std::string outcome(const Result<T>& result) {
    if (result) return "ok";
    // The detail follows after one space only when the error has one, so a bare code in an
    // expected text also states that there is no detail.
    return std::string(result.error().code()) + (result.error().detail() ? " " + *result.error().detail() : "");
  }

  // Must stay above client, which is built from it: members are created in this order and
  // destroyed in reverse.
  test::FakeSeafile server;
  ApiClient client = server.client();
};

TEST_F(GroupApi, RolesAreExactTextsAndOthersAreQuoted) {
  // Checks both directions, from text to role and back to the same text.
  for (const auto& [text, role] :
       {std::pair{"Owner", GroupRole::owner}, {"Admin", GroupRole::admin}, {"Member", GroupRole::member}}) {
    ASSERT_EQ(parse_group_role(text), role);
    EXPECT_EQ(group_role_text(role), text);
  }
  for (const auto& [text, detail] : {std::pair<std::string, std::string>{"Guest", "\"Guest\""},
                                     {"owner", "\"owner\""},
                                     {" Owner", "\" Owner\""},
                                     {"", "\"\""},
                                     {"a\"b\\c\n\x01", "\"a\\\"b\\\\c\\n\\u{1}\""}}) {
    auto refused = parse_group_role(text);
    ASSERT_FALSE(refused) << text;
    EXPECT_EQ(refused.error().code(), "unknownServerData");
    EXPECT_EQ(refused.error().detail(), detail);
  }
}

TEST_F(GroupApi, ReadAndWriteChecksMapStatusesAndFragments) {
  const std::string conflict = R"({"error_msg":"There is already a group with that name."})";
  // Each reply is judged as a read and as a write. 200 and 201 pass, but 204 does not, although it
  // is a success status. Only a write looks for a reason in a 400: "already a group" wins over
  // "can only contain", and both are matched by exact case. Otherwise the detail is error_msg, or
  // the whole trimmed body when that is empty or the body is plain words.
  const struct {
    int status;
    std::string body;
    std::string read;
    std::string write;
  } cases[] = {
      {200, "{}", "ok", "ok"},
      {201, "{}", "ok", "ok"},
      {204, "", "unexpectedResponse HTTP 204: empty", "unexpectedResponse HTTP 204: empty"},
      {400, conflict, "unexpectedResponse HTTP 400: " + conflict,
       "groupNameConflict There is already a group with that name."},
      {400, R"({"error_msg":"Name can only contain letters"})",
       "unexpectedResponse HTTP 400: {\"error_msg\":\"Name can only contain letters\"}",
       "invalidGroupName Name can only contain letters"},
      {400, R"({"error_msg":"can only contain x, already a group"})", "",
       "groupNameConflict can only contain x, already a group"},
      {400, R"({"error_msg":"Already a group"})", "", "unexpectedResponse Already a group"},
      {400, R"({"error_msg":""})", "", "unexpectedResponse {\"error_msg\":\"\"}"},
      {400, "  plain words ", "", "unexpectedResponse plain words"},
      {401, "{}", "invalidCredentials", "invalidCredentials"},
      {403, R"({"error_msg":"Permission denied."})", "adminRightsRevoked", "adminRightsRevoked"},
      {404, R"({"error_msg":"Group 5 not found."})", "groupNotFound", "groupNotFound"},
      // An unknown account is a 404 too; the group code carries no detail.
      {404, R"({"error_msg":"User x@y.hu not found."})", "groupNotFound", "groupNotFound"},
      {409, "<html>conflict</html>", "unexpectedResponse HTTP 409: HTML", "unexpectedResponse HTTP 409: HTML"},
      {500, "oops", "unexpectedResponse HTTP 500: oops", "unexpectedResponse HTTP 500: oops"},
  };
  for (const auto& c : cases) {
    // The client is given the path without its leading slash, and the server sees it with one.
    server.reply("GET", "/x/", c.status, c.body);
    // An empty read text means that the case concerns only the write check.
    if (!c.read.empty()) {
      EXPECT_EQ(outcome(check_reply(get(client, "x/"), group_read_check)), c.read) << c.status << c.body;
    }
    EXPECT_EQ(outcome(check_reply(get(client, "x/"), group_write_check)), c.write) << c.status << c.body;
  }
  server.reply("GET", "/x/", 200, "{\"a\":1}");
  // A check that passes hands on the body unchanged, ready for decoding.
  EXPECT_EQ(check_reply(get(client, "x/"), group_read_check), "{\"a\":1}");
}

TEST_F(GroupApi, AddSendsOneEmailPairPerAddressUnchanged) {
  server.reply("POST", ".*", 200, "{}");
  // The group id goes into the path with its sign, and the addresses are neither trimmed, merged
  // nor dropped when empty.
  auto added = admin_add_group_members(client, -7, {" a@x.hu ", "a@x.hu", "", "b+c@x.hu"});
  ASSERT_TRUE(added) << added.error().message();
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/-7/members/");
  // This is form encoding, where a blank becomes a plus and a real plus therefore has to become
  // %2B.
  EXPECT_EQ(server.last_request().body, "email=+a%40x.hu+&email=a%40x.hu&email=&email=b%2Bc%40x.hu");
  // An empty list is still sent, as a POST with an empty body.
  ASSERT_TRUE(admin_add_group_members(client, 3, {}));
  EXPECT_EQ(server.last_request().method, "POST");
  EXPECT_EQ(server.last_request().body, "");
}

TEST_F(GroupApi, AddDecodesTheBulkEnvelope) {
  const std::string member =
      R"({"email":"a@x.hu","name":"A","contact_email":"c@x.hu","login_id":"l","is_admin":true,"role":"Admin"})";
  // The envelope is an object, or an array with success first and failed second. Parts left out
  // count as empty, so {} and [] pass and [[member]] holds one success, but a null part and a
  // third element are refused. A member needs both email and role, while an entry in failed may be
  // an empty object.
  const struct {
    std::string body;
    std::string result;
    std::size_t success = 0;
    std::size_t failed = 0;
  } cases[] = {
      {"{}", "ok"},
      {"[]", "ok"},
      {R"({"other":[1,2]})", "ok"},
      {"[[" + member + "]]", "ok", 1, 0},
      {R"({"success":[],"failed":[{"email":"b@x.hu","error_msg":"no"},{}]})", "ok", 0, 2},
      {R"({"success":[{"email":"a@x.hu","role":"Member"}]})", "ok", 1, 0},
      {"[[],[],[]]",
       "unexpectedResponse invalid length 3, expected struct BulkEnvelope with 2 elements at line 1 column 10"},
      {"null", "unexpectedResponse"},
      {R"({"success":null})", "unexpectedResponse"},
      {R"({"success":[{"role":"Member"}]})", "unexpectedResponse"},
      {R"({"success":[{"email":"a@x.hu"}]})", "unexpectedResponse"},
      {R"({"success":[{"email":"a@x.hu","name":null,"role":"Member"}]})", "unexpectedResponse"},
      {R"({"success":[{"email":"a@x.hu","role":"owner"}]})", "unknownServerData \"owner\""},
      {"   ", "unexpectedResponse"},
      {" <html>", "responseNotJson"},
  };
  for (const auto& c : cases) {
    server.reply("POST", ".*", 200, c.body);
    auto added = admin_add_group_members(client, 1, {"a@x.hu"});
    const std::string got = outcome(added);
    // An expected text with a blank in it is compared in full. A bare code is held only against
    // the first word of the outcome, which leaves the parser's own wording open.
    if (c.result == "ok" || c.result.find(' ') != std::string::npos) {
      EXPECT_EQ(got, c.result) << c.body;
    } else {
      EXPECT_EQ(got.substr(0, got.find(' ')), c.result) << c.body;
    }
    if (!added) continue;
    EXPECT_EQ(added->success.size(), c.success) << c.body;
    EXPECT_EQ(added->failed.size(), c.failed) << c.body;
  }
  // A null contact_email is accepted and reads as absent, whereas a null name is refused in the
  // cases above. The status 201 is decoded just like 200.
  server.reply("POST", ".*", 201, R"({"success":[{"email":"a@x.hu","role":"Member","contact_email":null}]})");
  auto minimal = admin_add_group_members(client, 1, {"a@x.hu"});
  ASSERT_TRUE(minimal);
  const GroupMember& read = minimal->success.at(0);
  EXPECT_EQ(read.name, "");
  EXPECT_EQ(read.login_id, "");
  EXPECT_EQ(read.contact_email, std::nullopt);
  EXPECT_FALSE(read.is_admin);
  EXPECT_EQ(read.role, GroupRole::member);
}

TEST_F(GroupApi, EnsureMemberAddedFailsWithTheFirstRefusal) {
  // An envelope with no entries at all passes: success is judged by the lack of refusals, not by
  // the presence of an added member.
  EXPECT_TRUE(ensure_member_added({}));
  EXPECT_TRUE(ensure_member_added({.success = {}, .failed = {}}));
  // The server's reply can succeed as a whole and still refuse an address. The first refusal's
  // message becomes the detail, and the second does not appear in it.
  auto refused = ensure_member_added({.success = {}, .failed = {{"a@x.hu", "first"}, {"b@x.hu", "second"}}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "memberAddRejected");
  EXPECT_EQ(refused.error().detail(), "first");
  auto empty_text = ensure_member_added({.success = {}, .failed = {{"a@x.hu", ""}}});
  ASSERT_FALSE(empty_text);
  // An empty message is kept as an empty detail, which is not the same as having none.
  EXPECT_EQ(empty_text.error().detail(), "");
}

TEST_F(GroupApi, RemoveEncodesTheAddressAndRefusesDotSegments) {
  server.reply("DELETE", ".*", 200, "garbage is not read");
  ASSERT_TRUE(admin_remove_group_member(client, 3, "a b+c@x.hu"));
  EXPECT_EQ(server.last_request().method, "DELETE");
  // In a path a blank becomes %20, not the plus of the form body that adds members.
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/3/members/a%20b%2Bc%40x.hu/");
  EXPECT_EQ(server.last_request().body, "");
  // Forgets the removal above, so that the empty list after the loop proves nothing was sent for
  // the two addresses.
  server.clear_requests();
  // These would be taken as path steps even when encoded with care: groups/3/members/../ resolves
  // to groups/3/, so the DELETE would address the group itself and not a member.
  for (const char* dots : {".", ".."}) {
    auto refused = admin_remove_group_member(client, 3, dots);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), "invalidEmail");
  }
  EXPECT_TRUE(server.requests().empty());
  // A removal is judged by the rules for writes, so a 400 with this wording becomes a name
  // conflict here too.
  server.reply("DELETE", ".*", 400, R"({"error_msg":"There is already a group"})");
  auto conflict = admin_remove_group_member(client, 3, "a@x.hu");
  ASSERT_FALSE(conflict);
  EXPECT_EQ(conflict.error().code(), "groupNameConflict");
}

TEST_F(GroupApi, GroupLibrariesAreReadAndChecked) {
  // The four entries differ on purpose: a negative size, which reads as 0, missing names and
  // sizes, both keys for the sharer, and a library given as an array, which is read by position
  // with its name second and its permission last.
  server.reply("GET", "/api/v2.1/admin/groups/9/libraries/", 200, R"({"libraries":[
      {"repo_id":"r1","name":"Docs","size":-5,"shared_by_name":"Ann","permission":"rw","encrypted":true},
      {"repo_id":"r2","permission":"cloud-edit","shared_by":"bob@x.hu"},
      {"repo_id":"r3","permission":"r","shared_by_name":"Cy","shared_by":"cy@x.hu","size":12},
      ["r4","Array",7,"Di","admin"]]})");
  auto libraries = admin_list_group_libraries(client, 9);
  ASSERT_TRUE(libraries) << libraries.error().message();
  ASSERT_EQ(libraries->size(), 4u);
  const auto& docs = (*libraries)[0];
  EXPECT_EQ(docs.size, 0u);
  EXPECT_EQ(docs.shared_by_name, "Ann");
  EXPECT_EQ(docs.permission.kind(), SharePermission::Kind::read_write);
  EXPECT_TRUE(docs.encrypted);
  // A permission outside the usual ones is not an error; its text is kept as the server sent it.
  EXPECT_EQ((*libraries)[1].permission.text(), "cloud-edit");
  EXPECT_EQ((*libraries)[1].shared_by_name, "bob@x.hu") << "the older key is the fallback";
  EXPECT_EQ((*libraries)[1].name, "");
  EXPECT_EQ((*libraries)[1].size, 0u);
  // With both keys present shared_by_name wins, so the address in shared_by is not used.
  EXPECT_EQ((*libraries)[2].shared_by_name, "Cy");
  EXPECT_EQ((*libraries)[2].size, 12u);
  EXPECT_EQ((*libraries)[3].name, "Array");
  EXPECT_EQ((*libraries)[3].permission.kind(), SharePermission::Kind::admin);

  // An envelope in array form holds the list as its first element, so [[]] is an empty list of
  // libraries. The list may be left out but not null, and a library must have a permission. A size
  // with a fraction is refused, although a negative one is accepted above.
  const struct {
    std::string body;
    std::string code;
  } cases[] = {
      {"{}", "ok"},
      {R"({"libraries":[]})", "ok"},
      {R"([[]])", "ok"},
      {R"({"libraries":null})", "unexpectedResponse"},
      {R"({"libraries":[{"repo_id":"r"}]})", "unexpectedResponse"},
      {R"({"libraries":[{"permission":"r","size":1.5}]})", "unexpectedResponse"},
      {R"({"libraries":[{"permission":"r","shared_by_name":null}]})", "unexpectedResponse"},
      {"\n <!doctype html>", "responseNotJson"},
  };
  for (const auto& c : cases) {
    // Decodes the body directly, without a request, so the status checks play no part in these
    // outcomes.
    auto decoded = decode_group_libraries(c.body);
    EXPECT_EQ(decoded ? "ok" : std::string(decoded.error().code()), c.code) << c.body;
    if (decoded) {
      EXPECT_TRUE(decoded->empty());
    }
  }
  // The status is checked before the body is decoded, so a missing group is reported as such and
  // not as a malformed list.
  server.reply("GET", ".*", 404, R"({"error_msg":"Group 9 not found."})");
  EXPECT_EQ(outcome(admin_list_group_libraries(client, 9)), "groupNotFound");
}

}  // namespace
}  // namespace tarvane::api
