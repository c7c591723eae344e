#pragma once
// A state connected to the fake server's account endpoints, and the calls of
// the seven account commands by name with their JSON arguments.

#include <gtest/gtest.h>

#include "commands/users.hpp"
#include "support/command_fixture.hpp"
#include "support/fake_seafile_users.hpp"

namespace tarvane::users_test {

class UsersFixture : public test::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    register_user_commands(table);
    test::serve_users(server);
  }

  void add_user(test::SeafileModel::User user) {
    server.with_model([&](test::SeafileModel& model) { model.users.push_back(std::move(user)); });
  }
};

using test::code_of;

}  // namespace tarvane::users_test
