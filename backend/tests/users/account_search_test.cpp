// The account search against a server that lists the accounts whose id holds
// the query before those whose name or contact address does, and leaves the
// rest of the first list out on the page where it runs out.

#include <fmt/format.h>

#include "users/users_fixture.hpp"

namespace tarvane::users_test {
namespace {

using AccountSearch = UsersFixture;

TEST_F(AccountSearch, EveryMatchComesBackOnceInTheServersOrder) {
  // |A|: ids holding the query; |P|: names holding it. With overlap the last
  // 20 id matches (or fewer) also hold it in their name, and so stand at the
  // head of P as well.
  const struct {
    std::size_t ids;
    std::size_t names;
    bool overlap;
    std::size_t requests;
  } cases[] = {
      {0, 0, false, 2},     {0, 50, false, 2},     {0, 150, false, 2},   {30, 0, false, 32},   {30, 50, false, 32},
      {30, 150, false, 33}, {100, 0, false, 3},    {100, 50, false, 3},  {100, 150, false, 3}, {150, 0, false, 53},
      {150, 50, false, 54}, {150, 150, false, 55}, {250, 0, false, 54},  {250, 50, false, 55}, {250, 150, false, 56},
      {30, 50, true, 52},   {30, 150, true, 53},   {100, 50, true, 23},  {100, 150, true, 3},  {150, 50, true, 74},
      {150, 150, true, 75}, {250, 50, true, 75},   {250, 150, true, 76},
  };
  connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("|A| {} |P| {} overlap {}", c.ids, c.names, c.overlap));
    const std::size_t shared = c.overlap ? std::min({std::size_t{20}, c.ids, c.names}) : 0;
    std::vector<std::string> expected;
    server.with_model([&](test::SeafileModel& model) {
      model.users.clear();
      for (std::size_t i = 0; i < c.ids; ++i) {
        const bool in_both = i >= c.ids - shared;
        model.users.push_back({.email = fmt::format("match{:03}@x.hu", i),
                               .name = in_both ? fmt::format("Match {}", i) : fmt::format("Id {}", i),
                               .contact_email = fmt::format("c{:03}@y.hu", i)});
        expected.push_back(model.users.back().email);
      }
      for (std::size_t i = 0; i < c.names - shared; ++i) {
        model.users.push_back({.email = fmt::format("p{:03}@x.hu", i), .name = fmt::format("Name MATCH {}", i)});
        expected.push_back(model.users.back().email);
      }
    });
    server.clear_requests();
    auto found = call("search_users", {{"query", "Match"}});
    ASSERT_TRUE(found) << found.error().message();
    std::vector<std::string> emails;
    for (const Json& user : *found) emails.push_back(user["email"]);
    EXPECT_EQ(emails, expected);
    EXPECT_EQ(server.requests().size(), c.requests);
  }
}

TEST_F(AccountSearch, TheLeftOutIdMatchesAreReadOneAPage) {
  for (int i = 0; i < 3; ++i) add_user({.email = fmt::format("ann{}@x.hu", i)});
  add_user({.email = "bob@x.hu", .name = "Ann Other"});
  connect();
  server.clear_requests();
  auto found = call("search_users", {{"query", "ann"}});
  ASSERT_TRUE(found) << found.error().message();
  EXPECT_EQ(found->size(), 4u);
  std::vector<std::string> targets;
  for (const auto& request : server.requests()) targets.push_back(request.target);
  const std::string search = "/api/v2.1/admin/search-user/?query=ann";
  EXPECT_EQ(targets, (std::vector<std::string>{search + "&page=1&per_page=100", search + "&page=1&per_page=1",
                                               search + "&page=2&per_page=1", search + "&page=3&per_page=1",
                                               search + "&page=4&per_page=1"}));
}

}  // namespace
}  // namespace tarvane::users_test
