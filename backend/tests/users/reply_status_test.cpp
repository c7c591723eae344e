// How each account command judges the server's status and body.

#include "users/users_fixture.hpp"

namespace tarvane::users_test {
namespace {

using ReplyStatus = UsersFixture;

const std::string account_json = R"({"email":"a@example.org","is_active":1})";

struct Command {
  std::string name;
  Json args;
  std::string method;
  std::string path;
  // The body of a successful reply.
  std::string success;
  // 404 as the command names it; empty: an unexpected status.
  std::string not_found;
  // False: success needs no body, so an HTML page passes.
  bool reads_body = true;
  // A 400 with "already exists" in its body.
  std::string on_400 = "unexpectedResponse";
};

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

struct Expect {
  std::string code;
  std::optional<std::string> detail = std::nullopt;
};
using Rule = std::function<Expect(const Command&)>;

Rule always(Expect expect) {
  return [expect](const Command&) { return expect; };
}

TEST_F(ReplyStatus, StatusAndBodyTable) {
  struct Row {
    int status;
    std::string body;
    std::string content_type;
    Rule expect;
  };
  const std::string json = "application/json";
  const std::string exists = R"({"error_msg":"User a@example.org already exists."})";
  const std::vector<Row> rows = {
      {201, "", json, always({"ok"})},
      {401, R"({"detail":"Invalid token"})", json, always({"invalidCredentials"})},
      {403, R"({"detail":"Permission denied."})", json, always({"userManagementNotPermitted"})},
      {404, "", json,
       [](const Command& c) {
         return c.not_found.empty() ? Expect{"unexpectedResponse", "HTTP 404: empty"} : Expect{c.not_found};
       }},
      {400, exists, json,
       [exists](const Command& c) {
         if (c.on_400 == "weakPassword") return Expect{c.on_400, "User a@example.org already exists."};
         if (c.on_400 == "userAlreadyExists") return Expect{c.on_400};
         return Expect{c.on_400, "HTTP 400: " + exists};
       }},
      {500, "<html><body>Server Error</body></html>", "text/html", always({"unexpectedResponse", "HTTP 500: HTML"})},
      {204, "", json, always({"unexpectedResponse", "HTTP 204: empty"})},
      {200, " \n<!DOCTYPE html><html></html>", "text/html",
       [](const Command& c) { return Expect{c.reads_body ? "responseNotJson" : "ok"}; }},
      {200, R"({"email":"a@example.org"} x)", json,
       [](const Command& c) { return Expect{c.reads_body ? "unexpectedResponse" : "ok"}; }},
  };
  connect();
  for (const Command& command : commands()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(command.name + " " + std::to_string(row.status) + " " + row.body);
      server.clear_faults();
      const std::string body = row.status == 201 ? command.success : row.body;
      server.add_fault(command.method, command.path,
                       {.status = row.status, .body = body, .content_type = row.content_type});
      const Expect expected = row.expect(command);
      auto result = call(command.name, command.args);
      EXPECT_EQ(code_of(result), expected.code);
      if (!result && expected.detail) {
        EXPECT_EQ(result.error().detail(), expected.detail);
      }
    }
  }
}

}  // namespace
}  // namespace tarvane::users_test
