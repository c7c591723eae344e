// The group commands through the command table, against the fake server's
// group endpoints over HTTPS.

#include <gtest/gtest.h>

#include "commands/groups.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_seafile_groups.hpp"

namespace tarvane {
namespace {

using Model = test::SeafileModel;

// The fixture's tests share one starting state: three accounts and a single group, id 1, with two
// members. It neither connects nor installs the group endpoints, so a test calls connect() when it
// needs a session and serve_groups() when the fake should act on the model instead of giving
// canned replies.
class GroupCommands : public test::CommandFixture {
 protected:
  // The command table and the server are inherited, so the base SetUp runs before either is used
  // here.
  void SetUp() override {
    CommandFixture::SetUp();
    register_group_commands(table);
    // The owner is also listed among the members, so the group counts two. The third account stays
    // outside it, free to be added later, and its address holds a plus sign, which a form body
    // would read back as a space unless it is sent as %2B.
    server.with_model([](Model& model) {
      model.users = {{"ann@x.hu", "Ann"}, {"bob@x.hu", "Bob"}, {"cy+1@x.hu", "Cy"}};
      model.groups = {{.id = 1, .name = "Staff", .owner = "ann@x.hu", .members = {"ann@x.hu", "bob@x.hu"}}};
    });
  }
};

using test::code_of;

// The name rule is called directly, so no session or endpoint is involved. Trimming comes before
// the character check: a tab at either end is dropped, while the same tab between two letters is
// refused.
TEST_F(GroupCommands, GroupNamesAreTrimmedAndLimitedToLettersDigitsAndSevenMarks) {
  // The second name uses the seven marks at once: apostrophe, two parentheses, hyphen, dot,
  // underscore and space. Letters may come from any of the scripts tried here, and digits are
  // meant broadly, since a superscript two, a one-half sign and a Roman twelve also pass.
  for (const auto& [typed, name] : {std::pair<std::string, std::string>{"  Team A  ", "Team A"},
                                    {"\tO'Brien (ops) - v1.2_x\t", "O'Brien (ops) - v1.2_x"},
                                    {"Árvíztűrő", "Árvíztűrő"},
                                    {"研发部", "研发部"},
                                    {"2024", "2024"},
                                    {"x²½Ⅻ", "x²½Ⅻ"}}) {
    EXPECT_EQ(validate_group_name(typed), name) << typed;
  }
  // A refused name reports the offending character whole, even when it takes several bytes, as the
  // emoji does. A name that is blank after trimming has no such character, so its detail is absent
  // rather than an empty string. The ideographic space U+3000 counts as blank too.
  for (const auto& [typed, code, detail] :
       {std::tuple<std::string, std::string, std::optional<std::string>>{" \t\u3000", "emptyGroupName", std::nullopt},
        {"R&D", "groupNameHasDisallowedCharacter", "&"},
        {"a/b", "groupNameHasDisallowedCharacter", "/"},
        {"a\tb", "groupNameHasDisallowedCharacter", "\t"},
        {"a\u00A0b", "groupNameHasDisallowedCharacter", "\u00A0"},
        {"a😀", "groupNameHasDisallowedCharacter", "😀"}}) {
    auto refused = validate_group_name(typed);
    // This has to be an ASSERT, because the next lines read the error, which exists only on a
    // failed result.
    ASSERT_FALSE(refused) << typed;
    EXPECT_EQ(refused.error().code(), code) << typed;
    EXPECT_EQ(refused.error().detail(), detail) << typed;
  }
}

// The first table runs without a session. A command that got as far as looking for one would
// answer notConnectedToServer, so a different code proves that the local check ran first.
TEST_F(GroupCommands, LocalChecksComeBeforeTheSessionAndSendNothing) {
  // Several rows are wrong in two ways to fix the order of the checks. With the name "a&b" and the
  // owner "nobody" the name is reported, so it is checked before the owner. An empty email with
  // isOwner true gives lastOwnerRemoval, so the flag is checked before the address. The last two
  // rows pass the local checks and stop at the missing session; an empty email list is not refused
  // locally.
  const struct {
    std::string command;
    Json args;
    std::string code;
  } cases[] = {
      {"create_group", {{"input", {{"name", "a&b"}, {"owner", "nobody"}}}}, "groupNameHasDisallowedCharacter"},
      {"create_group", {{"input", {{"name", "Ok"}, {"owner", "nobody"}}}}, "invalidEmail"},
      {"rename_group", {{"groupId", 1}, {"newName", "  "}}, "emptyGroupName"},
      {"transfer_group_owner", {{"groupId", 1}, {"newOwner", "no-at-sign"}}, "invalidEmail"},
      {"remove_group_member", {{"groupId", 1}, {"email", ""}, {"isOwner", true}}, "lastOwnerRemoval"},
      {"remove_group_member", {{"groupId", 1}, {"email", "  "}, {"isOwner", false}}, "emptyUsername"},
      {"set_group_member_admin",
       {{"groupId", 1}, {"email", "a@x.hu"}, {"isAdmin", true}, {"isOwner", true}},
       "lastOwnerRemoval"},
      {"set_group_member_admin",
       {{"groupId", 1}, {"email", ".."}, {"isAdmin", true}, {"isOwner", false}},
       "invalidEmail"},
      {"add_user_to_group", {{"groupId", 1}, {"email", " "}}, "emptyUsername"},
      {"remove_user_from_group", {{"groupId", 1}, {"email", ""}, {"isOwner", true}}, "lastOwnerRemoval"},
      {"list_groups", {{"page", 1}, {"perPage", 25}}, "notConnectedToServer"},
      {"add_group_members", {{"groupId", 1}, {"emails", Json::array()}}, "notConnectedToServer"},
  };
  for (const auto& c : cases) EXPECT_EQ(code_of(call(c.command, c.args)), c.code) << c.command << c.args.dump();
  // With a session open, a removal that slipped through would really be sent. The address is
  // trimmed before the test, so " . " counts as a single dot. Were dot segments resolved in the
  // path, "members/../" would turn a member's removal into a DELETE on the group itself.
  connect();
  for (const auto& [command, args] :
       {std::pair<std::string, Json>{"remove_group_member", {{"groupId", 1}, {"email", ".."}, {"isOwner", false}}},
        {"remove_user_from_group", {{"groupId", 1}, {"email", " . "}, {"isOwner", false}}}}) {
    EXPECT_EQ(code_of(call(command, args)), "invalidEmail") << command;
  }
  // This covers both loops, and it also relies on connect() leaving nothing in the request log.
  EXPECT_TRUE(server.requests().empty());
}

// The steps build on each other: the group created here gets id 2 and is then renamed, transferred
// and deleted. Each check of last_request() must directly follow the call it is about, because the
// next call replaces it.
TEST_F(GroupCommands, GroupLifecycleOnTheWire) {
  test::serve_groups(server);
  connect();
  // Both fields are trimmed before sending, while the space inside the name stays. In the form
  // body that space becomes "+", and the real plus and the at sign become %2B and %40.
  auto created = call("create_group", {{"input", {{"name", " New team "}, {"owner", " cy+1@x.hu "}}}});
  ASSERT_TRUE(created) << created.error().message();
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/");
  EXPECT_EQ(server.last_request().body, "group_name=New+team&group_owner=cy%2B1%40x.hu");
  // Comparing the dumped text, rather than the values, also fixes the order of the keys.
  EXPECT_EQ(created->dump(), Json({{"id", 2},
                                   {"name", "New team"},
                                   {"owner", "cy+1@x.hu"},
                                   {"ownerName", "Cy"},
                                   {"createdAt", "2024-03-01T08:30:00+00:00"}})
                                 .dump());

  // Two groups exist by now, so a page size of one lists one group and leaves another page to
  // fetch.
  auto page = call("list_groups", {{"page", 1}, {"perPage", 1}});
  ASSERT_TRUE(page) << page.error().message();
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/?page=1&per_page=1");
  EXPECT_EQ((*page)["groups"].size(), 1u);
  EXPECT_EQ((*page)["hasNextPage"], true);
  EXPECT_EQ((*page)["currentPage"], 1);
  EXPECT_EQ((*page)["perPage"], 1);

  auto found = call("search_groups", {{"query", "New t"}});
  ASSERT_TRUE(found);
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/?name=New+t");
  EXPECT_EQ(found->size(), 1u);
  // An empty query is not refused or turned into a plain listing: the name parameter is still
  // sent, with no value.
  ASSERT_TRUE(call("search_groups", {{"query", ""}}));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/?name=");

  // The first group already holds this name. The server's own sentence is kept as the detail, and
  // the refusal changes nothing, so the same group can be renamed right after.
  auto conflict = call("rename_group", {{"groupId", 2}, {"newName", "Staff"}});
  EXPECT_EQ(code_of(conflict), "groupNameConflict");
  EXPECT_EQ(conflict.error().detail(), "There is already a group with that name.");
  auto renamed = call("rename_group", {{"groupId", 2}, {"newName", "\tOps\t"}});
  ASSERT_TRUE(renamed);
  EXPECT_EQ(server.last_request().method, "PUT");
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/2/");
  EXPECT_EQ(server.last_request().body, "name=Ops");
  EXPECT_EQ((*renamed)["name"], "Ops");

  // An unknown new owner is a 404 that names the account.
  EXPECT_EQ(code_of(call("transfer_group_owner", {{"groupId", 2}, {"newOwner", "ghost@x.hu"}})), "userNotFound");
  // The refused transfer just before leaves the group usable. The new owner is trimmed here as the
  // owner is on creation.
  auto transferred = call("transfer_group_owner", {{"groupId", 2}, {"newOwner", " bob@x.hu "}});
  ASSERT_TRUE(transferred);
  EXPECT_EQ(server.last_request().body, "new_owner=bob%40x.hu");
  EXPECT_EQ((*transferred)["owner"], "bob@x.hu");

  // A successful delete has no record to return, so the command answers with JSON null. Repeating
  // it is an error, unlike removing a member who has already left.
  auto deleted = call("delete_group", {{"groupId", 2}});
  ASSERT_TRUE(deleted);
  EXPECT_TRUE(deleted->is_null());
  EXPECT_EQ(server.last_request().method, "DELETE");
  EXPECT_EQ(server.last_request().body, "");
  EXPECT_EQ(code_of(call("delete_group", {{"groupId", 2}})), "groupNotFound");
  // A negative id gets no local check. The target below shows it was sent as typed, and the code
  // comes from the server's answer.
  EXPECT_EQ(code_of(call("list_group_members", {{"groupId", -3}, {"page", 1}, {"perPage", 50}})), "groupNotFound");
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/-3/members/?page=1&per_page=50");
}

// The replies here are canned, without the group endpoints, so that malformed records can be fed
// in.
TEST_F(GroupCommands, GroupRepliesAreDecodedStrictly) {
  connect();
  // Times are converted to UTC: 12:00:00.5 at +02:00 becomes 10:00:00.500. An empty time counts as
  // none. A missing name is accepted but a null one is not, and an id in quotes is refused. A
  // record may also be an array with its fields in order, created_at last: five values pass, six
  // do not.
  const struct {
    std::string body;
    std::string result;  // the first group's createdAt, or the code
  } cases[] = {
      {R"({"groups":[{"id":1,"created_at":"2024-05-01T12:00:00.5+02:00"}],"page_info":{}})",
       "2024-05-01T10:00:00.500+00:00"},
      {R"({"groups":[{"id":1,"created_at":""}],"page_info":{}})", "null"},
      {R"({"groups":[[1,"n","o","on",null]],"page_info":{}})", "null"},
      {R"({"groups":[{"id":1}]})", "unexpectedResponse"},
      {R"({"groups":[{"id":1,"name":null}],"page_info":{}})", "unexpectedResponse"},
      {R"({"groups":[{"id":"1"}],"page_info":{}})", "unexpectedResponse"},
      {R"({"groups":[{"id":1,"created_at":"yesterday"}],"page_info":{}})", "unexpectedResponse"},
      {R"({"groups":[[1,"n","o","on",null,6]],"page_info":{}})", "unexpectedResponse"},
      {"  <html></html>", "responseNotJson"},
  };
  for (const auto& c : cases) {
    server.reply("GET", "/api/v2.1/admin/groups/", 200, c.body);
    auto page = call("list_groups", {{"page", 4}, {"perPage", 10}});
    // The one expected column holds either a time or an error code. A row that ends the wrong way
    // still fails, because a code never equals a time.
    if (!page) {
      EXPECT_EQ(page.error().code(), c.result) << c.body;
      continue;
    }
    // A dumped string carries its quotes and null has none, so quotes are added to the expected
    // time only.
    EXPECT_EQ((*page)["groups"][0]["createdAt"].dump(), c.result == "null" ? "null" : "\"" + c.result + "\"") << c.body;
    // Page 4 was asked for, but an empty page_info gives the defaults: page 1 and no next page.
    // perPage, in contrast, repeats the 10 from the request.
    EXPECT_EQ((*page)["currentPage"], 1) << "the server's page, defaulted";
    EXPECT_EQ((*page)["hasNextPage"], false);
    EXPECT_EQ((*page)["perPage"], 10);
  }
  // A reply without the groups key is an empty list, not an error. The server's page number again
  // wins over the requested one, 7 against 1.
  server.reply("GET", "/api/v2.1/admin/groups/", 200, R"({"page_info":{"current_page":7,"has_next_page":true}})");
  EXPECT_EQ(call("list_groups", {{"page", 1}, {"perPage", 10}})->dump(),
            R"({"groups":[],"hasNextPage":true,"currentPage":7,"perPage":10})");
  // A rename must return the changed group, so an empty 200 is a failure. A delete needs no record
  // and accepts even a body that is not JSON, as long as it is not an HTML page, which a later
  // test covers.
  server.reply("PUT", ".*", 200, "");
  EXPECT_EQ(code_of(call("rename_group", {{"groupId", 1}, {"newName", "x"}})), "unexpectedResponse");
  server.reply("DELETE", ".*", 200, "anything");
  EXPECT_TRUE(call("delete_group", {{"groupId", 1}}));
}

// The command has two sources for the next-page flag. A total count decides when there is one,
// page_info is the fallback, and having neither is an error rather than a guess.
TEST_F(GroupCommands, MembersNextPageComesFromTotalCountElsePageInfo) {
  connect();
  const auto members = [](int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"email", "m" + std::to_string(i) + "@x.hu"}, {"role", "Member"}});
    return list;
  };
  // On page 2 of 50 at most 100 of the 120 members have been seen, so more follow. On page 3 the
  // last 20 complete the 120, and the answer is false even though page_info claims another page.
  // Page 0 lists 10 of 10 and must also be false, where a bare 0 x 50 < 10 would say true.
  const struct {
    std::uint32_t page;
    int listed;
    Json total_count;
    Json page_info;
    std::string has_next;  // or the code
  } cases[] = {
      {0, 10, 10, nullptr, "false"},
      {2, 50, 120, nullptr, "true"},
      {3, 20, 120, {{"has_next_page", true}}, "false"},
      {1, 50, nullptr, {{"has_next_page", true}}, "true"},
      {1, 5, nullptr, Json::object(), "false"},
      {1, 5, nullptr, nullptr, "unknownServerData"},
  };
  for (const auto& c : cases) {
    // A missing total is sent as an explicit null, while a missing page_info is left out
    // altogether. The reply's group id is 8 although 5 is asked for, which shows below which of
    // the two is returned.
    Json reply = {{"group_id", 8}, {"members", members(c.listed)}, {"total_count", c.total_count}};
    if (!c.page_info.is_null()) reply["page_info"] = c.page_info;
    server.reply("GET", ".*", 200, reply.dump());
    auto page = call("list_group_members", {{"groupId", 5}, {"page", c.page}, {"perPage", 50}});
    // Only the row with neither source should end here, and its detail names both fields that were
    // looked for.
    if (!page) {
      EXPECT_EQ(page.error().code(), c.has_next);
      EXPECT_EQ(page.error().detail(), "total_count, page_info");
      continue;
    }
    EXPECT_EQ(server.last_request().target,
              "/api/v2.1/admin/groups/5/members/?page=" + std::to_string(c.page) + "&per_page=50");
    EXPECT_EQ((*page)["hasNext"].dump(), c.has_next) << reply.dump();
    EXPECT_EQ((*page)["totalCount"], c.total_count);
    EXPECT_EQ((*page)["groupId"], 8) << "the reply's id";
    EXPECT_EQ((*page)["groupName"], "");
  }
  // The two failures differ in kind. A missing group_id means the reply has the wrong shape,
  // whereas an unfamiliar role is a well-formed value that the program does not know.
  for (const auto& [body, code] :
       {std::pair<std::string, std::string>{R"({"members":[],"page_info":{}})", "unexpectedResponse"},
        {R"({"group_id":1,"members":[{"email":"a","role":"Guest"}],"page_info":{}})", "unknownServerData"}}) {
    server.reply("GET", ".*", 200, body);
    EXPECT_EQ(code_of(call("list_group_members", {{"groupId", 1}, {"page", 1}, {"perPage", 50}})), code) << body;
  }
}

// The changes follow one account through the same group: added, made admin, set back and removed.
// Moving a step would change what the later ones find.
TEST_F(GroupCommands, MembershipChangesOnTheWire) {
  test::serve_groups(server);
  connect();
  auto page = call("list_group_members", {{"groupId", 1}, {"page", 1}, {"perPage", 50}});
  ASSERT_TRUE(page) << page.error().message();
  EXPECT_EQ((*page)["members"][0].dump(), Json({{"email", "ann@x.hu"},
                                                {"name", "Ann"},
                                                {"contactEmail", "ann@x.hu"},
                                                {"loginId", ""},
                                                {"isAdmin", true},
                                                {"role", "Owner"}})
                                              .dump());
  // The fake sends no total here, as the null below shows, so this flag was taken from page_info.
  EXPECT_EQ((*page)["hasNext"], false);
  EXPECT_TRUE((*page)["totalCount"].is_null());

  // One request carries the three addresses as a repeated email field, in the order given. The
  // call succeeds though two of them are refused, so a caller has to read the failed list to learn
  // who was not added.
  auto added = call("add_group_members", {{"groupId", 1}, {"emails", {"cy+1@x.hu", "bob@x.hu", "ghost@x.hu"}}});
  ASSERT_TRUE(added) << added.error().message();
  EXPECT_EQ(server.last_request().body, "email=cy%2B1%40x.hu&email=bob%40x.hu&email=ghost%40x.hu");
  EXPECT_EQ((*added)["success"].size(), 1u);
  EXPECT_EQ((*added)["failed"].dump(), R"([{"email":"bob@x.hu","errorMsg":"User bob@x.hu is already a group member."},)"
                                       R"({"email":"ghost@x.hu","errorMsg":"User ghost@x.hu not found."}])");

  // The address becomes part of the path here, so it is trimmed first and its plus and at sign are
  // percent-encoded.
  auto admin =
      call("set_group_member_admin", {{"groupId", 1}, {"email", " cy+1@x.hu "}, {"isAdmin", true}, {"isOwner", false}});
  ASSERT_TRUE(admin) << admin.error().message();
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/1/members/cy%2B1%40x.hu/");
  EXPECT_EQ(server.last_request().body, "is_admin=true");
  EXPECT_EQ((*admin)["role"], "Admin");
  // Taking the rights away sends an explicit false instead of leaving the field out.
  ASSERT_TRUE(
      call("set_group_member_admin", {{"groupId", 1}, {"email", "cy+1@x.hu"}, {"isAdmin", false}, {"isOwner", false}}));
  EXPECT_EQ(server.last_request().body, "is_admin=false");

  auto removed = call("remove_group_member", {{"groupId", 1}, {"email", " cy+1@x.hu "}, {"isOwner", false}});
  ASSERT_TRUE(removed);
  EXPECT_TRUE(removed->is_null());
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/1/members/cy%2B1%40x.hu/");
  // The server takes the removal of someone who is no longer a member as done.
  EXPECT_TRUE(call("remove_group_member", {{"groupId", 1}, {"email", "cy+1@x.hu"}, {"isOwner", false}}));
}

TEST_F(GroupCommands, AUsersMembershipFromTheAccountSide) {
  test::serve_groups(server);
  connect();
  ASSERT_TRUE(call("add_user_to_group", {{"groupId", 1}, {"email", " cy+1@x.hu "}}));
  EXPECT_EQ(server.last_request().body, "email=cy%2B1%40x.hu");
  // The refusal that add_group_members reports in its failed list becomes an error here, because
  // this command handles a single address and has no partial success to report.
  auto again = call("add_user_to_group", {{"groupId", 1}, {"email", "cy+1@x.hu"}});
  EXPECT_EQ(code_of(again), "memberAddRejected");
  EXPECT_EQ(again.error().detail(), "User cy+1@x.hu is already a group member.");
  ASSERT_TRUE(call("remove_user_from_group", {{"groupId", 1}, {"email", "cy+1@x.hu"}, {"isOwner", false}}));
  EXPECT_EQ(server.last_request().method, "DELETE");
  EXPECT_EQ(code_of(call("add_user_to_group", {{"groupId", 404}, {"email", "bob@x.hu"}})), "groupNotFound");

  // Lost rights read differently from the two sides.
  server.add_fault("POST", ".*", {.status = 403, .body = "{}"});
  server.add_fault("DELETE", ".*", {.status = 403, .body = "{}"});
  EXPECT_EQ(code_of(call("add_user_to_group", {{"groupId", 1}, {"email", "bob@x.hu"}})), "groupManagementNotPermitted");
  EXPECT_EQ(code_of(call("remove_user_from_group", {{"groupId", 1}, {"email", "bob@x.hu"}, {"isOwner", false}})),
            "groupManagementNotPermitted");
  // The same 403 through the group-side commands means that the account lost its admin rights as a
  // whole.
  EXPECT_EQ(code_of(call("add_group_members", {{"groupId", 1}, {"emails", {"bob@x.hu"}}})), "adminRightsRevoked");
  EXPECT_EQ(code_of(call("remove_group_member", {{"groupId", 1}, {"email", "bob@x.hu"}, {"isOwner", false}})),
            "adminRightsRevoked");
}

TEST_F(GroupCommands, AUsersGroupsInTheServersOrder) {
  // Before connecting, a blank address is reported as such and a valid one as a missing session,
  // so the address is checked first.
  EXPECT_EQ(code_of(call("list_user_groups", {{"email", " \t"}})), "emptyUsername");
  EXPECT_EQ(code_of(call("list_user_groups", {{"email", "bob@x.hu"}})), "notConnectedToServer");
  connect();
  // The pattern allows one path segment for the address. The groups come as id 7 and then id 3, so
  // a sort by id or by name would show up in the comparison below.
  server.reply(
      "GET", "/api/v2.1/admin/users/[^/]+/groups/", 200,
      R"({"group_list":[{"id":7,"name":"Ops","owner_email":"ann@x.hu","owner_name":"Ann",)"
      R"("created_at":"2024-05-01T10:00:00+02:00","role":"Admin"},)"
      R"({"id":3,"name":"All","owner_email":"bob@x.hu","owner_name":"Bob","created_at":null,"role":"Owner"}]})");
  auto groups = call("list_user_groups", {{"email", " bob@x.hu "}});
  ASSERT_TRUE(groups) << groups.error().message();
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/users/bob%40x.hu/groups/");
  EXPECT_EQ(
      groups->dump(),
      R"([{"id":7,"name":"Ops","owner":"ann@x.hu","ownerName":"Ann","createdAt":"2024-05-01T08:00:00+00:00","role":"Admin"},)"
      R"({"id":3,"name":"All","owner":"bob@x.hu","ownerName":"Bob","createdAt":null,"role":"Owner"}])");
}

TEST_F(GroupCommands, RefusalsAboutAccountsAndOwnersGetTheirCode) {
  test::serve_groups(server);
  connect();
  // The address has a valid form, so it passes the local check and the server is the one that does
  // not know it.
  const Json unknown_admin = {{"groupId", 1}, {"email", "nobody@x.hu"}, {"isAdmin", true}, {"isOwner", false}};
  // A 404 can mean a missing account or a missing group, and the rows hold one of the two fixed at
  // a time: group 1 with an unknown account, then group 9 with a known one. In the last two rows
  // the false flag passes the local check, and the server's refusal ends in the same code that the
  // local check would give.
  const struct {
    std::string command;
    Json args;
    std::string code;
  } cases[] = {
      // A mistyped address is no group gone.
      {"create_group", {{"input", {{"name", "New"}, {"owner", "nobody@x.hu"}}}}, "userNotFound"},
      {"transfer_group_owner", {{"groupId", 1}, {"newOwner", "nobody@x.hu"}}, "userNotFound"},
      {"set_group_member_admin", unknown_admin, "userNotFound"},
      {"transfer_group_owner", {{"groupId", 9}, {"newOwner", "bob@x.hu"}}, "groupNotFound"},
      {"set_group_member_admin",
       {{"groupId", 9}, {"email", "bob@x.hu"}, {"isAdmin", true}, {"isOwner", false}},
       "groupNotFound"},
      // A stale owner flag: the server will not remove the owner.
      {"remove_group_member", {{"groupId", 1}, {"email", "ann@x.hu"}, {"isOwner", false}}, "lastOwnerRemoval"},
      {"remove_user_from_group", {{"groupId", 1}, {"email", "ann@x.hu"}, {"isOwner", false}}, "lastOwnerRemoval"},
  };
  for (const auto& c : cases) EXPECT_EQ(code_of(call(c.command, c.args)), c.code) << c.command << " " << c.args;
  // Only the calls that name an account read "User ..." so.
  server.add_fault("DELETE", ".*",
                   {.status = 404,
                    .body = R"({"error_msg":"User nobody@x.hu is not a group member."})",
                    .content_type = "application/json"});
  EXPECT_EQ(code_of(call("remove_group_member", {{"groupId", 1}, {"email", "nobody@x.hu"}, {"isOwner", false}})),
            "groupNotFound");
  // The 404 fault matches the same requests, so it is removed first to leave the 403 as the sole
  // answer to a DELETE.
  server.clear_faults();
  server.add_fault("DELETE", ".*", {.status = 403, .body = R"({"error_msg":"Permission denied."})"});
  EXPECT_EQ(code_of(call("remove_group_member", {{"groupId", 1}, {"email", "bob@x.hu"}, {"isOwner", false}})),
            "adminRightsRevoked");
}

TEST_F(GroupCommands, AWriteAnsweredWithAnHtmlPageIsNotTakenAsDone) {
  test::serve_groups(server);
  connect();
  // The status alone would pass for success. The line break before the tag shows that leading
  // whitespace does not hide an HTML page.
  server.add_fault("DELETE", ".*", {.status = 200, .body = "\n<html><body>Sign in</body></html>"});
  const Json member = {{"groupId", 1}, {"email", "bob@x.hu"}, {"isOwner", false}};
  EXPECT_EQ(code_of(call("delete_group", {{"groupId", 1}})), "responseNotJson");
  EXPECT_EQ(code_of(call("remove_group_member", member)), "responseNotJson");
  EXPECT_EQ(code_of(call("remove_user_from_group", member)), "responseNotJson");
  // The fault answered in place of the endpoints, so the group and both its members are still
  // there, and reporting any of the three calls as done would have been false.
  server.with_model([](Model& model) { EXPECT_EQ(model.groups.at(0).members.size(), 2u); });
}

TEST_F(GroupCommands, GroupLibrariesAndTheirCount) {
  // The two rounds differ in how the fake names the sharer. Each assigns the libraries and shares
  // anew, so nothing piles up from the first round.
  for (const bool older : {false, true}) {
    test::serve_groups(server, {.sharer_as_shared_by = older});
    server.with_model([](Model& model) {
      model.libraries = {{"r1", "Docs", "ann@x.hu"}, {"r2", "Code", "bob@x.hu"}};
      // The shares are listed in the opposite order to the libraries, and the result follows the
      // shares. The share with group 9 must not appear or be counted, which leaves two.
      model.shares = {{"r2", "group", "1", "rw"}, {"r1", "group", "1", "cloud-edit"}, {"r1", "group", "9", "r"}};
    });
    connect();
    auto libraries = call("list_group_libraries", {{"groupId", 1}});
    ASSERT_TRUE(libraries) << libraries.error().message();
    EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/groups/1/libraries/");
    EXPECT_EQ((*libraries)[0].dump(), Json({{"repoId", "r2"},
                                            {"name", "Code"},
                                            {"size", 0},
                                            {"sharedByName", older ? "bob@x.hu" : "Bob"},
                                            {"permission", "rw"},
                                            {"encrypted", false}})
                                          .dump());
    EXPECT_EQ((*libraries)[1]["permission"], "cloud-edit");
    EXPECT_EQ(call("count_group_libraries", {{"groupId", 1}}), Json(2));
  }
  // The new group takes id 3, so id 2 remains unknown. An existing group without libraries gives 0
  // and an empty list, while an unknown one is an error.
  server.with_model([](Model& model) { model.groups.push_back({.id = 3, .name = "Empty", .owner = "ann@x.hu"}); });
  EXPECT_EQ(call("count_group_libraries", {{"groupId", 3}}), Json(0));
  EXPECT_EQ(call("list_group_libraries", {{"groupId", 3}}), Json::array());
  EXPECT_EQ(code_of(call("count_group_libraries", {{"groupId", 2}})), "groupNotFound");
  EXPECT_EQ(code_of(call("list_group_libraries", {{"groupId", 2}})), "groupNotFound");
}

}  // namespace
}  // namespace tarvane
