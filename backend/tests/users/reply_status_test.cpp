// How each account command judges the server's status and body.

#include "users/users_fixture.hpp"

namespace tarvane::users_test {
namespace {

using ReplyStatus = UsersFixture;

// The success body that both create_user and update_user return in the table below.
const std::string account_json = R"({"email":"a@example.org","is_active":1})";

// One table row for an account command. The last two fields have defaults, so a row may stop
// early, but they are positional: create_user has to spell out reads_body as true just to reach
// on_400.
struct Command {
  std::string name;
  Json args;
  std::string method;
  std::string path;
  // The body of a successful reply.
  std::string success;
  // 404 as the command names it; empty: an unexpected status.
  std::string not_found;
  // False: success needs no body, so any body passes but an HTML page, which
  // is no sign of a write carried out.
  bool reads_body = true;
  // A 400 with "already exists" in its body.
  std::string on_400 = "unexpectedResponse";
};

// Built once, on the first call, and returned by reference, so the loop in the table test can hold
// references to its rows. The paths are written decoded and without a query, unlike the raw
// targets in the wire form tests.
const std::vector<Command>& commands() {
  static const std::vector<Command> all = {
      {"list_users", {{"page", 1}, {"perPage", 25}}, "GET", "/api/v2.1/admin/users/", R"({"data":[]})", ""},
      {"search_users", {{"query", "a"}}, "GET", "/api/v2.1/admin/search-user/", R"({"user_list":[]})", ""},
      {"create_user",
       {{"input", {{"email", "a@example.org"}, {"password", "pw"}}}},
       "POST",
       "/api/v2.1/admin/users/",
       account_json,
       "",
       true,
       "userAlreadyExists"},
      {"update_user",
       {{"email", "a@example.org"}, {"input", Json::object()}},
       "PUT",
       "/api/v2.1/admin/users/a@example.org/",
       account_json,
       "userNotFound"},
      {"delete_user",
       {{"email", "a@example.org"}},
       "DELETE",
       "/api/v2.1/admin/users/a@example.org/",
       "",
       "userNotFound",
       false},
      {"reset_user_password",
       {{"email", "a@example.org"}},
       "PUT",
       "/api/v2.1/admin/users/a@example.org/reset-password/",
       R"({"new_password":"x"})",
       "userNotFound"},
      {"set_user_password",
       {{"email", "a@example.org"}, {"password", "pw"}},
       "PUT",
       "/api/v2.1/admin/users/a@example.org/",
       "",
       "userNotFound",
       false,
       "weakPassword"},
  };
  return all;
}

// What a call should come to. An empty detail means different things to the two tests that use it:
// the status table then skips the comparison, while the test of known refusals demands an error
// without a detail.
struct Expect {
  std::string code;
  std::optional<std::string> detail = std::nullopt;
};
using Rule = std::function<Expect(const Command&)>;

// Makes a rule for rows where the command makes no difference. The lambda captures by value
// because the rule is kept in the row after the argument is gone.
Rule always(Expect expect) {
  return [expect](const Command&) { return expect; };
}

// Crosses the seven commands with nine replies, 63 calls in all, each answered by a fault planted
// on the exact method and path of the command. A row's rule works out the expectation from the
// command, so one reply can mean different things to different commands.
TEST_F(ReplyStatus, StatusAndBodyTable) {
  struct Row {
    int status;
    std::string body;
    std::string content_type;
    Rule expect;
  };
  const std::string json = "application/json";
  const std::string exists = R"({"error_msg":"User a@example.org already exists."})";
  // A 201 counts as success even for a GET or DELETE, but an empty 204 is refused even by
  // delete_user and set_user_password, which need no body. The HTML page with status 200 fails for
  // every command. The last row has a stray x after its JSON, which trips the five commands that
  // read the body and passes for the two that don't.
  const std::vector<Row> rows = {
      {201, "", json, always({"ok"})},
      {401, R"({"detail":"Invalid token"})", json, always({"invalidCredentials"})},
      {403, R"({"detail":"Permission denied."})", json, always({"userManagementNotPermitted"})},
      {404, "", json,
       [](const Command& c) {
         // The two commands without a not_found code, list_users and search_users, report the bare
         // status. For the others only the code is checked.
         return c.not_found.empty() ? Expect{"unexpectedResponse", "HTTP 404: empty"} : Expect{c.not_found};
       }},
      {400, exists, json,
       [exists](const Command& c) {
         // The same 400 has three outcomes. set_user_password takes the message out of error_msg
         // and gives it as the detail, create_user recognises the duplicate, and the rest quote
         // the raw JSON body after "HTTP 400: ".
         if (c.on_400 == "weakPassword") return Expect{c.on_400, "User a@example.org already exists."};
         if (c.on_400 == "userAlreadyExists") return Expect{c.on_400};
         return Expect{c.on_400, "HTTP 400: " + exists};
       }},
      {500, "<html><body>Server Error</body></html>", "text/html", always({"unexpectedResponse", "HTTP 500: HTML"})},
      {204, "", json, always({"unexpectedResponse", "HTTP 204: empty"})},
      {200, " \n<!DOCTYPE html><html></html>", "text/html", always({"responseNotJson"})},
      {200, R"({"email":"a@example.org"} x)", json,
       [](const Command& c) { return Expect{c.reads_body ? "unexpectedResponse" : "ok"}; }},
  };
  connect();
  for (const Command& command : commands()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(command.name + " " + std::to_string(row.status) + " " + row.body);
      // Rows of one command share method and path, so a fault left from the row before could
      // answer this call.
      server.clear_faults();
      // The empty body in the 201 row is a placeholder, replaced by the command's own success
      // body. The swap goes by status alone, so a second 201 row would lose its body too.
      const std::string body = row.status == 201 ? command.success : row.body;
      server.add_fault(command.method, command.path,
                       {.status = row.status, .body = body, .content_type = row.content_type});
      const Expect expected = row.expect(command);
      auto result = call(command.name, command.args);
      EXPECT_EQ(code_of(result), expected.code);
      // A failed EXPECT_EQ doesn't end the test, so a result that wrongly succeeded still gets
      // here, and it has no error to read.
      if (!result && expected.detail) {
        EXPECT_EQ(result.error().detail(), expected.detail);
      }
    }
  }
}

// The same refusal text means different things by command: "email invalid." is invalidEmail for
// create_user, userNotFound for reset_user_password and unexpected for update_user. "Email
// invalid", with a capital and no full stop, is not recognised.
TEST_F(ReplyStatus, RefusalsWithAKnownTextGetTheirCode) {
  // The expected details reuse this output, so an unrecognised body must be quoted unchanged, as
  // in HTTP 400: {"error_msg":"Email invalid"}.
  const auto refusal = [](const std::string& text) { return Json{{"error_msg", text}}.dump(); };
  const std::string slash = "Name should not include '/'.";
  const std::string too_long = "Name is too long (maximum is 64 characters).";
  // The slash in the name doesn't cause the refusal, since the planted fault decides the reply.
  // The same arguments therefore serve the too-long text as well.
  const Json create = {{"input", {{"email", "a@example.org"}, {"password", "pw"}, {"name", "a/b"}}}};
  const Json update = {{"email", "a@example.org"}, {"input", {{"name", "a/b"}}}};
  const Json reset = {{"email", "a@example.org"}};
  const struct {
    std::string command;
    Json args;
    std::string method;
    std::string path;
    std::string body;
    Expect expect;
  } rows[] = {
      {"create_user", create, "POST", "/api/v2.1/admin/users/", refusal("email invalid."), {"invalidEmail"}},
      {"create_user", create, "POST", "/api/v2.1/admin/users/", refusal(slash), {"serverOperationFailed", slash}},
      {"create_user", create, "POST", "/api/v2.1/admin/users/", refusal(too_long), {"serverOperationFailed", too_long}},
      {"create_user",
       create,
       "POST",
       "/api/v2.1/admin/users/",
       refusal("Email invalid"),
       {"unexpectedResponse", "HTTP 400: " + refusal("Email invalid")}},
      {"update_user",
       update,
       "PUT",
       "/api/v2.1/admin/users/a@example.org/",
       refusal(slash),
       {"serverOperationFailed", slash}},
      {"update_user",
       update,
       "PUT",
       "/api/v2.1/admin/users/a@example.org/",
       refusal(too_long),
       {"serverOperationFailed", too_long}},
      {"update_user",
       update,
       "PUT",
       "/api/v2.1/admin/users/a@example.org/",
       refusal("email invalid."),
       {"unexpectedResponse", "HTTP 400: " + refusal("email invalid.")}},
      // A reset of an address the server has no account for.
      {"reset_user_password",
       reset,
       "PUT",
       "/api/v2.1/admin/users/a@example.org/reset-password/",
       refusal("email invalid."),
       {"userNotFound"}},
      {"reset_user_password",
       reset,
       "PUT",
       "/api/v2.1/admin/users/a@example.org/reset-password/",
       refusal(slash),
       {"unexpectedResponse", "HTTP 400: " + refusal(slash)}},
  };
  connect();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command + " " + row.body);
    server.clear_faults();
    server.add_fault(row.method, row.path, {.status = 400, .body = row.body, .content_type = "application/json"});
    auto result = call(row.command, row.args);
    EXPECT_EQ(code_of(result), row.expect.code);
    if (!result) {
      EXPECT_EQ(result.error().detail(), row.expect.detail);
    }
  }
}

// No faults are planted here, so the replies come from the fake server's own account endpoints.
TEST_F(ReplyStatus, TheServersOwnAddressAndNameRulesComeBackAsTheirCodes) {
  // The account has to exist, so that the update below fails on the name and not on a missing
  // user.
  add_user({.email = "kept@example.org"});
  connect();
  // A non-ASCII letter, an apostrophe and a domain without a dot. The hex escape ends before the n
  // only because n is no hex digit; a letter from a to f there would be read as part of it.
  for (const char* stricter : {"j\xC3\xA1nos@example.org", "o'brien@example.org", "a@localhost"}) {
    EXPECT_EQ(code_of(call("create_user", {{"input", {{"email", stricter}, {"password", "long enough"}}}})),
              "invalidEmail")
        << stricter;
  }
  // 65 characters is one more than the maximum of 64.
  auto named = call("update_user", {{"email", "kept@example.org"}, {"input", {{"name", std::string(65, 'n')}}}});
  EXPECT_EQ(code_of(named), "serverOperationFailed");
  EXPECT_EQ(named.error().detail(), "Name is too long (maximum is 64 characters).");
  EXPECT_EQ(code_of(call("reset_user_password", {{"email", "gone@example.org"}})), "userNotFound");
}

}  // namespace
}  // namespace tarvane::users_test
