// The library and trash commands through the command table: their argument
// checks, offline and before any request, and their work against the fake
// server's library endpoints.

#include <gtest/gtest.h>

#include "commands/libraries.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_seafile_libraries.hpp"

namespace tarvane {
namespace {

using Model = test::SeafileModel;
using test::code_of;

// Success and an error without a detail both give "", so a check on this alone can't tell them
// apart; the tests pair it with code_of or with a check that the call succeeded.
std::string detail_of(const Result<Json>& result) {
  return !result && result.error().detail() ? *result.error().detail() : "";
}

// Every test starts from the same thirty libraries and without a connection; a test that needs the
// server calls connect() itself, which lets the argument checks run offline first.
class LibraryCommands : public test::CommandFixture {
 protected:
  // The base SetUp runs first; the commands are then added to the table and the library endpoints
  // to the fake server before the model is filled.
  void SetUp() override {
    CommandFixture::SetUp();
    register_library_commands(table);
    test::serve_libraries(server);
    server.with_model([](Model& model) {
      model.users = {{"ann@x.hu", "Ann"}, {"bob@x.hu", ""}};
      model.groups = {{.id = 3, .name = "Sales", .owner = "ann@x.hu"}};
      // Ids count from 1 and the vector from 0, so libraries[5] is "r6". Size rises with the id
      // while the file count falls (r2 has size 2 and 98 files), so the two sort orders are
      // opposite.
      for (int i = 1; i <= 30; ++i) {
        Model::Library library{.id = "r" + std::to_string(i), .name = "Lib " + std::to_string(i), .owner = "ann@x.hu"};
        library.size = i;
        library.file_count = 100 - i;
        model.libraries.push_back(library);
      }
      // r1 and r3 are the rows the listing leaves out, r2 belongs to group 3 instead of an
      // account, and r4 and r5 have names that differ only in case.
      model.libraries[0].system = true;
      model.libraries[1].owner = "3@seafile_group";
      model.libraries[2].sub_folder = true;
      model.libraries[3].name = "docs";
      model.libraries[4].name = "Docs";
      model.shares = {{"r6", "user", "bob@x.hu", "rw"}};
    });
  }

  // Keeps the order of the rows, so comparing with a list of ids checks sorting as well as
  // content.
  std::vector<std::string> ids(const Json& libraries) {
    std::vector<std::string> out;
    for (const Json& library : libraries) out.push_back(library["id"]);
    return out;
  }
};

// A row that expects "notConnectedToServer" is one whose arguments passed, because the connection
// is looked at only after them. Rows with two bad arguments fix the order: rename_library with a
// blank id and the name ".." reports the blank id.
TEST_F(LibraryCommands, ArgumentsAreCheckedInOrderBeforeTheConnection) {
  // Ids, names, queries and owners are trimmed before they are judged, and U+3000 counts as blank;
  // a status is compared as given, so " normal" is refused. An id becomes a segment of the request
  // path, where "." and ".." would resolve to another resource, so both are refused even though
  // they aren't blank.
  const struct {
    std::string command;
    Json args;
    // A blank id, query or owner gives "emptyUsername" whatever the command; a blank new name has
    // a code of its own.
    std::string code;
    // Holds the refused value, the name of the argument or the disallowed character, and is ""
    // when the code says enough.
    std::string detail;
  } cases[] = {
      {"list_libraries", {{"page", 1}, {"perPage", 25}, {"orderBy", "Size"}}, "invalidRequestData", "\"Size\""},
      {"list_libraries", {{"page", 1}, {"perPage", 25}, {"orderBy", "name"}}, "invalidRequestData", "\"name\""},
      {"list_libraries", {{"page", 1}, {"perPage", 25}, {"orderBy", ""}}, "invalidRequestData", "\"\""},
      {"list_libraries", {{"page", 1}, {"perPage", 25}, {"orderBy", "size"}}, "notConnectedToServer", ""},
      {"list_libraries", {{"page", 1}, {"perPage", 25}, {"orderBy", nullptr}}, "notConnectedToServer", ""},
      {"search_libraries_by_name", {{"query", " \t "}}, "emptyUsername", ""},
      {"search_libraries_by_owner", {{"owner", "\u3000"}}, "emptyUsername", ""},
      {"search_libraries_by_owner", {{"owner", "not an address"}}, "notConnectedToServer", ""},
      {"rename_library", {{"repoId", "  "}, {"newName", ".."}}, "emptyUsername", ""},
      {"rename_library", {{"repoId", "."}, {"newName", "x"}}, "invalidRequestData", "repoId"},
      {"rename_library", {{"repoId", "r1"}, {"newName", " .. "}}, "libraryNameReserved", ""},
      {"rename_library", {{"repoId", "r1"}, {"newName", "  "}}, "emptyLibraryName", ""},
      {"rename_library", {{"repoId", "r1"}, {"newName", "a/b"}}, "libraryNameHasDisallowedCharacter", "/"},
      {"set_library_status", {{"repoId", ""}, {"status", "bad"}}, "emptyUsername", ""},
      {"set_library_status", {{"repoId", "r1"}, {"status", "Read-only"}}, "invalidRequestData", "Read-only"},
      {"set_library_status", {{"repoId", "r1"}, {"status", " normal"}}, "invalidRequestData", " normal"},
      {"set_library_status", {{"repoId", "r1"}, {"status", "read_only"}}, "invalidRequestData", "read_only"},
      {"transfer_library", {{"repoId", " "}, {"newOwner", "x"}, {"reshare", false}}, "emptyUsername", ""},
      {"transfer_library", {{"repoId", "r1"}, {"newOwner", "nobody"}, {"reshare", false}}, "invalidEmail", ""},
      {"transfer_library",
       {{"repoId", "r1"}, {"newOwner", " 3@seafile_group "}, {"reshare", false}},
       "notConnectedToServer",
       ""},
      {"delete_library", {{"repoId", "\n"}}, "emptyUsername", ""},
      {"delete_library", {{"repoId", ".."}}, "invalidRequestData", "repoId"},
      {"list_trash_libraries", {{"page", 0}, {"perPage", 0}}, "notConnectedToServer", ""},
      {"restore_library", {{"repoId", " "}}, "emptyUsername", ""},
      {"purge_library", {{"repoId", " "}}, "emptyUsername", ""},
      {"purge_library", {{"repoId", " . "}}, "invalidRequestData", "repoId"},
      {"restore_library", {{"repoId", "r1"}}, "notConnectedToServer", ""},
      {"empty_library_trash", Json::object(), "notConnectedToServer", ""},
  };
  // The first pass runs without a connection. The arguments are printed on failure because many
  // rows share a command.
  for (const auto& c : cases) {
    auto result = call(c.command, c.args);
    EXPECT_EQ(code_of(result), c.code) << c.command << " " << c.args.dump();
    EXPECT_EQ(detail_of(result), c.detail) << c.command << " " << c.args.dump();
  }
  // The same refusals with a server connected, and still nothing is sent.
  connect();
  for (const auto& c : cases) {
    // These rows would pass their checks now and send real requests, which would break the count
    // below.
    if (c.code == "notConnectedToServer") continue;
    EXPECT_EQ(code_of(call(c.command, c.args)), c.code) << c.command << " " << c.args.dump();
  }
  // Covers the whole test, so a single request sent ahead of an argument check in either pass
  // shows up here.
  EXPECT_TRUE(server.requests().empty());
}

// refusal_of gives "" when the dispatcher lets the arguments through and a message otherwise.
// These checks concern presence and type, before a command judges the values.
TEST_F(LibraryCommands, TheDispatcherRefusesMissingAndMistypedArguments) {
  EXPECT_NE(refusal_of("list_libraries", {{"page", -1}, {"perPage", 25}, {"orderBy", nullptr}}), "");
  EXPECT_NE(refusal_of("list_libraries", {{"page", 1}, {"perPage", 25}, {"orderBy", 5}}), "");
  // orderBy may be left out, just as it may be null; the other arguments tried here are required.
  EXPECT_EQ(refusal_of("list_libraries", {{"page", 1}, {"perPage", 25}}), "");
  // reshare is missing, and it isn't taken as false by default.
  EXPECT_NE(refusal_of("transfer_library", {{"repoId", "r"}, {"newOwner", "a@b"}}), "");
  EXPECT_NE(refusal_of("restore_library", {{"repoId", 5}}), "");
  // A page must be a whole number that isn't negative. 1.5 and -1 stop here, while 0 gets through
  // to the command.
  EXPECT_NE(refusal_of("list_trash_libraries", {{"page", 1.5}, {"perPage", 25}}), "");
}

TEST_F(LibraryCommands, APageIsShortWhenTheServerDropsRowsAfterPaging) {
  connect();
  auto first = call("list_libraries", {{"page", 1}, {"perPage", 25}, {"orderBy", nullptr}});
  ASSERT_TRUE(first) << detail_of(first);
  // The server cuts the page first and drops rows afterwards: r1 to r25 make up page 1, then r1
  // (system) and r3 (sub-folder) go, which leaves 23.
  EXPECT_EQ((*first)["libraries"].size(), 23u);
  // Can't be worked out from the row count, since 23 is below perPage although five more libraries
  // follow.
  EXPECT_EQ((*first)["hasNextPage"], true);
  EXPECT_EQ((*first)["currentPage"], 1);
  EXPECT_EQ((*first)["perPage"], 25);
  const Json group_owned = (*first)["libraries"][0];
  // Comparing the text pins the order of the keys as well as their values. The owner
  // "3@seafile_group" is resolved to the group "Sales" for both ownerName and groupName.
  EXPECT_EQ(group_owned.dump(), R"({"id":"r2","owner":"3@seafile_group","name":"Lib 2","ownerName":"Sales",)"
                                R"("ownerContactEmail":"3@seafile_group","groupName":"Sales","size":2,"fileCount":98,)"
                                R"("encrypted":false,"status":"normal","lastModified":"2024-05-02T08:00:00+00:00"})");
  auto second = call("list_libraries", {{"page", 2}, {"perPage", 25}, {"orderBy", "size"}});
  ASSERT_TRUE(second);
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?page=2&per_page=25&order_by=size");
  // Ordering by size puts the largest first, so page 1 takes r30 to r6 and page 2 is left with r5
  // to r1; r3 and r1 are then dropped.
  EXPECT_EQ(ids((*second)["libraries"]), (std::vector<std::string>{"r5", "r4", "r2"}));
  EXPECT_EQ((*second)["hasNextPage"], false);
  auto none = call("list_libraries", {{"page", 0}, {"perPage", 25}, {"orderBy", "file_count"}});
  ASSERT_TRUE(none);
  // Page 0 is answered as page 1, and the reply reports the page served, not the one asked for.
  EXPECT_EQ((*none)["currentPage"], 1);
}

TEST_F(LibraryCommands, SearchesMatchAsTheServerDoes) {
  connect();
  auto by_name = call("search_libraries_by_name", {{"query", "  Docs "}});
  ASSERT_TRUE(by_name);
  // The blanks around the query are cut and case counts: r5 "Docs" matches, r4 "docs" doesn't.
  EXPECT_EQ(ids(*by_name), (std::vector<std::string>{"r5"}));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?name=Docs");
  auto by_owner = call("search_libraries_by_owner", {{"owner", " 3@seafile_group "}});
  ASSERT_TRUE(by_owner);
  EXPECT_EQ(ids(*by_owner), (std::vector<std::string>{"r2"}));
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/?owner=3%40seafile_group");
  auto nobody = call("search_libraries_by_owner", {{"owner", "ann@x"}});
  ASSERT_TRUE(nobody);
  EXPECT_EQ(*nobody, Json::array());
}

TEST_F(LibraryCommands, WritesAnswerWithTheServersRecord) {
  connect();
  // Both arguments are trimmed before use, the id in the path and the name in the form, where the
  // inner space turns into "+". The new name equals the present one, which is accepted.
  auto renamed = call("rename_library", {{"repoId", " r6 "}, {"newName", "  Lib 6 "}});
  ASSERT_TRUE(renamed) << detail_of(renamed);
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/libraries/r6/");
  EXPECT_EQ(server.last_request().body, "name=Lib+6");
  EXPECT_EQ((*renamed)["name"], "Lib 6");

  auto locked = call("set_library_status", {{"repoId", "r6"}, {"status", "read-only"}});
  ASSERT_TRUE(locked);
  EXPECT_EQ((*locked)["status"], "read-only");
  EXPECT_EQ(server.last_request().body, "status=read-only");

  // A group owner passes the command's own address check, so the request is sent; the refusal is
  // the server's, and its text arrives as the detail.
  EXPECT_EQ(detail_of(call("transfer_library", {{"repoId", "r6"}, {"newOwner", "3@seafile_group"}, {"reshare", true}})),
            "User 3@seafile_group not found.");
  EXPECT_EQ(server.last_request().body, "owner=3%40seafile_group&reshare=true");
  EXPECT_EQ(code_of(call("transfer_library", {{"repoId", "r6"}, {"newOwner", "ann@x.hu"}, {"reshare", false}})),
            "transferRejected");
  EXPECT_EQ(code_of(call("transfer_library", {{"repoId", "gone"}, {"newOwner", "bob@x.hu"}, {"reshare", false}})),
            "libraryNotFound");
  auto moved = call("transfer_library", {{"repoId", "r6"}, {"newOwner", " bob@x.hu "}, {"reshare", false}});
  ASSERT_TRUE(moved);
  EXPECT_EQ(server.last_request().body, "owner=bob%40x.hu&reshare=false");
  EXPECT_EQ((*moved)["owner"], "bob@x.hu");
  // The server's nickname of an account without a name.
  EXPECT_EQ((*moved)["ownerName"], "bob");
  EXPECT_TRUE(server.with_model([](Model& model) { return model.shares.empty(); }));
}

TEST_F(LibraryCommands, DeletedLibrariesGoThroughTheTrash) {
  connect();
  EXPECT_EQ(code_of(call("delete_library", {{"repoId", "r1"}})), "systemLibraryProtected");
  // Deleting an id the server doesn't know counts as done and gives null, the same as a real
  // deletion.
  EXPECT_EQ(*call("delete_library", {{"repoId", "unknown"}}), nullptr);
  ASSERT_TRUE(call("delete_library", {{"repoId", "r2"}}));
  ASSERT_TRUE(call("delete_library", {{"repoId", "r7"}}));
  auto trash = call("list_trash_libraries", {{"page", 1}, {"perPage", 25}});
  ASSERT_TRUE(trash);
  // r7 was deleted after r2 and is listed first.
  EXPECT_EQ(ids((*trash)["libraries"]), (std::vector<std::string>{"r7", "r2"}));
  // A trashed group library is named by the number before "@".
  EXPECT_EQ((*trash)["libraries"][1]["ownerName"], "3");
  EXPECT_EQ((*trash)["libraries"][1]["groupName"], "Sales");
  // Only the UTC offset at the end is checked, not the time itself.
  EXPECT_TRUE((*trash)["libraries"][1]["deleteTime"].get<std::string>().ends_with("+00:00"));
  EXPECT_EQ((*trash)["perPage"], 25);

  // r8 exists but was never deleted. Unlike delete and purge, restore reports an id it can't find.
  EXPECT_EQ(code_of(call("restore_library", {{"repoId", "r8"}})), "libraryNotInTrash");
  EXPECT_EQ(*call("restore_library", {{"repoId", " r2 "}}), nullptr);
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/trash-libraries/r2/");
  EXPECT_EQ(server.last_request().body, "");
  EXPECT_EQ(*call("purge_library", {{"repoId", "never-there"}}), nullptr);
  // With r2 restored, this puts r9 beside r7 in the trash, so the purge of r7 can be seen to take
  // one library and leave the other.
  ASSERT_TRUE(call("delete_library", {{"repoId", "r9"}}));
  EXPECT_EQ(*call("purge_library", {{"repoId", "r7"}}), nullptr);
  EXPECT_EQ(ids((*call("list_trash_libraries", {{"page", 1}, {"perPage", 25}}))["libraries"]),
            (std::vector<std::string>{"r9"}));
  EXPECT_EQ(*call("empty_library_trash", Json::object()), nullptr);
  EXPECT_EQ(server.last_request().method, "DELETE");
  // The same path as for a single trashed library, without the id at its end.
  EXPECT_EQ(server.last_request().target, "/api/v2.1/admin/trash-libraries/");
  EXPECT_EQ((*call("list_trash_libraries", {{"page", 1}, {"perPage", 25}}))["libraries"], Json::array());

  // From here on each DELETE is answered with an empty 204, so this stays at the end of the test.
  // An empty reply isn't taken as success, even with a 2xx status.
  server.reply("DELETE", ".*", 204, "");
  EXPECT_EQ(detail_of(call("purge_library", {{"repoId", "r9"}})), "HTTP 204: empty");
  EXPECT_EQ(detail_of(call("empty_library_trash", Json::object())), "HTTP 204: empty");
}

// A sign-in page of a proxy in front of the server answers 200 for every
// write: not one of them was carried out.
TEST_F(LibraryCommands, AWriteAnsweredWithAnHtmlPageIsNotTakenAsDone) {
  connect();
  // Done before any fault is set, so that restore and purge name a library that really is in the
  // trash.
  ASSERT_TRUE(call("delete_library", {{"repoId", "r8"}}));
  const struct {
    std::string command;
    Json args;
    // The HTTP method the command uses; the fault is set for this method alone, so a wrong one
    // here would let the real reply through.
    std::string method;
  } writes[] = {
      {"delete_library", {{"repoId", "r7"}}, "DELETE"},
      {"restore_library", {{"repoId", "r8"}}, "PUT"},
      {"purge_library", {{"repoId", "r8"}}, "DELETE"},
      {"empty_library_trash", Json::object(), "DELETE"},
      {"rename_library", {{"repoId", "r7"}, {"newName", "x"}}, "PUT"},
      {"set_library_status", {{"repoId", "r7"}, {"status", "read-only"}}, "PUT"},
      {"transfer_library", {{"repoId", "r7"}, {"newOwner", "bob@x.hu"}, {"reshare", false}}, "PUT"},
  };
  for (const auto& write : writes) {
    // Removes the fault of the previous row, so each command meets only its own.
    server.clear_faults();
    // The status is 200, so only the body can give the page away; it starts with a blank and a
    // newline before the markup.
    server.add_fault(write.method, ".*", {.status = 200, .body = " \n<html><body>Sign in</body></html>"});
    EXPECT_EQ(code_of(call(write.command, write.args)), "responseNotJson") << write.command;
  }
}

}  // namespace
}  // namespace tarvane
