/*
 * Runs registered commands directly on a test state and sorts their outcomes for the tests.
 * SetUp() must come first, since it builds the state that connect() and the calls use; both public
 * ways of calling go through run().
 */
#include "support/command_fixture.hpp"

#include "app/active_session.hpp"
#include "core/uuid.hpp"
#include "support/test_ca.hpp"

namespace tarvane::test {

void CommandFixture::SetUp() {
  // The test authority is trusted before the state is built, so clients made later accept the fake
  // server's certificate.
  TestCa::shared().trust();
  app = testing::make_test_app_state(secrets);
  ASSERT_TRUE(app->state);
}

void CommandFixture::connect() {
  auto id = Uuid::random();
  ASSERT_TRUE(id);
  state().session->value = ActiveSession{.client = server.client(), .server = {}, .profile_id = *id};
}

Outcome CommandFixture::run(const std::string& name, const Json& args) {
  const auto* handler = table.find(name);
  if (handler == nullptr) {
    ADD_FAILURE() << "no command " << name;
    // ADD_FAILURE records the failure without leaving the function, so an error is still returned.
    return AppError::plain(ErrorCode::internalError);
  }
  ArgumentReader reader(args, name, nullptr);
  return (*handler)(state(), reader);
}

Result<Json> CommandFixture::call(const std::string& name, const Json& args) {
  Outcome outcome = run(name, args);
  if (auto* refusal = std::get_if<Refusal>(&outcome)) {
    ADD_FAILURE() << name << " refused its arguments: " << refusal->text;
    return fail(ErrorCode::internalError);
  }
  // A command's own error is a result for the test to examine, not a test failure.
  if (auto* error = std::get_if<AppError>(&outcome)) return fail(*error);
  return std::get<Json>(outcome);
}

std::string CommandFixture::refusal_of(const std::string& name, const Json& args) {
  Outcome outcome = run(name, args);
  if (auto* refusal = std::get_if<Refusal>(&outcome)) return refusal->text;
  return "";
}

std::string code_of(const Result<Json>& result) {
  return result ? std::string("ok") : std::string(result.error().code());
}

}  // namespace tarvane::test
