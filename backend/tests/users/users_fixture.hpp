#pragma once
// A state connected to the fake server's account endpoints, and the calls of
// the seven account commands by name with their JSON arguments.

#include <gtest/gtest.h>

#include "commands/users.hpp"
#include "support/fake_seafile_users.hpp"
#include "support/test_app_state.hpp"
#include "support/test_ca.hpp"

namespace tarvane::users_test {

class UsersFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestCa::shared().trust();
    app = testing::make_test_app_state(std::make_shared<testing::MemorySecretStore>());
    ASSERT_TRUE(app->state);
    table = CommandTable{};
    register_user_commands(table);
    test::serve_users(server);
  }

  void connect() {
    auto id = Uuid::random();
    ASSERT_TRUE(id);
    state().session->value = ActiveSession{.client = server.client(), .server = {}, .profile_id = *id};
  }

  AppState& state() { return *app->state; }

  // Runs a command as the dispatcher would; a refusal of its arguments fails
  // the test.
  Result<Json> call(const std::string& name, const Json& args) {
    const auto* handler = table.find(name);
    if (handler == nullptr) {
      ADD_FAILURE() << "no command " << name;
      return fail(ErrorCode::internalError);
    }
    ArgumentReader reader(args, name, nullptr);
    Outcome outcome = (*handler)(state(), reader);
    if (auto* refusal = std::get_if<Refusal>(&outcome)) {
      ADD_FAILURE() << refusal->text;
      return fail(ErrorCode::internalError);
    }
    if (auto* error = std::get_if<AppError>(&outcome)) return fail(*error);
    return std::get<Json>(outcome);
  }

  void add_user(test::SeafileModel::User user) {
    server.with_model([&](test::SeafileModel& model) { model.users.push_back(std::move(user)); });
  }

  test::FakeSeafile server;
  std::unique_ptr<testing::TestAppState> app;
  CommandTable table;
};

// The code of a failed result, or "ok".
inline std::string code_of(const Result<Json>& result) {
  return result ? std::string("ok") : std::string(result.error().code());
}

}  // namespace tarvane::users_test
