#pragma once
// A state connected to the fake Seafile server and a command table, for
// calling commands by name with their JSON arguments as the dispatcher does.
//
//   class LibraryCommands : public test::CommandFixture {
//     void SetUp() override { CommandFixture::SetUp(); register_library_commands(table); connect(); }
//   };
//   EXPECT_EQ(code_of(call("list_libraries", {{"page", 1}})), "ok");

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/commands.hpp"
#include "support/fake_seafile.hpp"
#include "support/test_app_state.hpp"

namespace tarvane::test {

class CommandFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // Makes the fake server the connected session.
  void connect();
  AppState& state() { return *app->state; }

  // Runs a command as the dispatcher would; a refusal of its arguments fails
  // the test.
  Result<Json> call(const std::string& name, const Json& args);
  // The plain-text refusal of the arguments, or "" when they were taken.
  std::string refusal_of(const std::string& name, const Json& args);

  FakeSeafile server;
  std::shared_ptr<testing::MemorySecretStore> secrets = std::make_shared<testing::MemorySecretStore>();
  std::unique_ptr<testing::TestAppState> app;
  CommandTable table;

 private:
  Outcome run(const std::string& name, const Json& args);
};

// The code of a failed result, or "ok".
std::string code_of(const Result<Json>& result);

}  // namespace tarvane::test
