// The stored NAS connection on a real SQLite file: save, switch, delete and
// status, and where the password lives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "commands/nas_settings.hpp"
#include "db/statements.hpp"
#include "nas/nas_fixture.hpp"
#include "secrets/keyring_secret_store.hpp"
#include "support/test_app_state.hpp"

namespace tarvane {
namespace {

using test::code_of;

class NasSettingsTest : public test::NasFixture {
 protected:
  std::pair<std::string, std::string> timestamps() {
    auto connection = state().db->lock();
    auto statement = (*connection)->prepare("SELECT created_at, updated_at FROM nas_connection");
    EXPECT_TRUE(statement && *statement->step());
    return {*statement->text(0), *statement->text(1)};
  }
  Json status() { return *call("nas_status", Json::object()); }
};

TEST_F(NasSettingsTest, SavingKeepsTheSwitchAndTheFirstTimeAndTrimsTheTexts) {
  EXPECT_EQ(status(), (Json{{"connection", nullptr}, {"hasPassword", false}, {"connected", false}}));
  Json input{{"tailscaleHost", "  127.0.0.1 "}, {"port", 5001}, {"username", " admin\t"}, {"remotePath", " /backup/ "}};
  auto saved = call("save_nas_connection", {{"input", input}, {"password", nullptr}});
  ASSERT_TRUE(saved) << saved.error().message();
  EXPECT_EQ(*saved, (Json{{"connection",
                           {{"tailscaleHost", "127.0.0.1"},
                            {"port", 5001},
                            {"username", "admin"},
                            {"remotePath", "/backup"},
                            {"enabled", false},
                            {"showRootLabel", false}}},
                          {"hasPassword", false},
                          {"connected", false}}));
  const auto [created, updated] = timestamps();
  EXPECT_EQ(created, updated);
  EXPECT_TRUE(created.ends_with("+00:00"));

  secrets->put(std::string(nas_connection_id), "stored");
  ASSERT_EQ(code_of(call("set_nas_enabled", {{"enabled", true}})), "ok");
  input["remotePath"] = "/photo";
  input["showRootLabel"] = true;
  auto again = call("save_nas_connection", {{"input", input}});
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)["connection"]["enabled"], true);
  EXPECT_EQ((*again)["connection"]["showRootLabel"], true);
  EXPECT_EQ((*again)["hasPassword"], true);
  EXPECT_EQ(timestamps().first, created);
  EXPECT_EQ(secrets->stored(std::string(nas_connection_id)), "stored");

  // An empty password is a password.
  ASSERT_TRUE(call("save_nas_connection", {{"input", input}, {"password", ""}}));
  EXPECT_EQ(secrets->stored(std::string(nas_connection_id)), "");
  EXPECT_EQ(status()["hasPassword"], true);
}

TEST_F(NasSettingsTest, ThePathIsCheckedBeforeTheAddressAndNothingIsStoredOnARefusal) {
  const struct {
    Json input;
    std::string code;
  } cases[] = {
      {{{"tailscaleHost", ""}, {"port", 5001}, {"username", "a"}, {"remotePath", "/volume1/backup"}},
       "nasVolumePathUsed"},
      {{{"tailscaleHost", ""}, {"port", 5001}, {"username", "a"}, {"remotePath", "backup"}}, "nasInvalidPath"},
      {{{"tailscaleHost", " "}, {"port", 5001}, {"username", "a"}, {"remotePath", "/backup"}}, "emptyAddress"},
      {{{"tailscaleHost", "u@nas"}, {"port", 5001}, {"username", "a"}, {"remotePath", "/b"}},
       "addressContainsCredentials"},
      {{{"tailscaleHost", "nas"}, {"port", 0}, {"username", "a"}, {"remotePath", "/b"}}, "databaseError"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_of(call("save_nas_connection", {{"input", c.input}, {"password", "pw"}})), c.code) << c.input.dump();
  }
  EXPECT_EQ(status()["connection"], nullptr);
  EXPECT_EQ(secrets->stored(std::string(nas_connection_id)), std::nullopt);
  for (Json port : {Json(65536), Json(-1), Json(5001.5)}) {
    Json input = settings();
    input["port"] = port;
    EXPECT_NE(refusal_of("save_nas_connection", {{"input", input}}), "") << port;
  }
  EXPECT_NE(refusal_of("save_nas_connection", {{"input", "x"}}).find("struct NasConnectionInputDto"),
            std::string::npos);
}

TEST_F(NasSettingsTest, SwitchingAndDeleting) {
  EXPECT_EQ(code_of(call("set_nas_enabled", {{"enabled", true}})), "nasPasswordMissing");
  EXPECT_EQ(code_of(call("set_nas_enabled", {{"enabled", false}})), "nasNotConfigured");
  secrets->put(std::string(nas_connection_id), "pw");
  EXPECT_EQ(code_of(call("set_nas_enabled", {{"enabled", true}})), "nasNotConfigured");
  // A password without a row is not reported.
  EXPECT_EQ(status()["hasPassword"], false);

  configure();
  connect_nas();
  EXPECT_EQ(status()["connected"], true);
  // Saving while connected leaves the session; switching on again keeps it.
  ASSERT_TRUE(call("save_nas_connection", {{"input", settings("/photo")}}));
  EXPECT_EQ(code_of(call("set_nas_enabled", {{"enabled", true}})), "ok");
  EXPECT_EQ(status()["connected"], true);
  auto off = call("set_nas_enabled", {{"enabled", false}});
  ASSERT_TRUE(off);
  EXPECT_EQ((*off)["connected"], false);
  EXPECT_EQ((*off)["hasPassword"], true);

  connect_nas();
  auto deleted = call("delete_nas_connection", Json::object());
  ASSERT_TRUE(deleted);
  EXPECT_EQ(*deleted, (Json{{"connection", nullptr}, {"hasPassword", false}, {"connected", false}}));
  EXPECT_EQ(secrets->stored(std::string(nas_connection_id)), std::nullopt);
  EXPECT_EQ(code_of(call("delete_nas_connection", Json::object())), "ok");

  // A refused password delete leaves the row.
  configure();
  secrets->fail_with("vault locked");
  EXPECT_EQ(code_of(call("delete_nas_connection", Json::object())), "keyringError");
  secrets->fail_with(std::nullopt);
  EXPECT_NE(status()["connection"], nullptr);
}

TEST_F(NasSettingsTest, AHandEditedRowIsRefusedNotRepaired) {
  configure();
  {
    auto connection = state().db->lock();
    ASSERT_TRUE(
        (*connection)->execute_batch("PRAGMA ignore_check_constraints = ON; UPDATE nas_connection SET port = 70000;"));
  }
  auto read = call("nas_status", Json::object());
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind(), ErrorCode::internalError);
  EXPECT_EQ(read.error().detail(), "nas_connection.port out of range: 70000");
  {
    auto connection = state().db->lock();
    ASSERT_TRUE((*connection)->execute_batch("UPDATE nas_connection SET port = 5001, created_at = 'yesterday';"));
  }
  EXPECT_EQ(code_of(call("nas_status", Json::object())), "internalError");
}

// The real keyring, and the database file's bytes: the password and the
// session id are in no row and no answer.
TEST(NasPasswordStore, ThePasswordLivesInTheKeyringAloneUnderTheNilUuid) {
  if (std::getenv("TARVANE_TEST_SERVICES") == nullptr) GTEST_SKIP() << "needs scripts/with-test-services";
  test::TestCa::shared().trust();
  auto keyring = std::make_shared<KeyringSecretStore>();
  auto app = testing::make_test_app_state(keyring);
  CommandTable table;
  register_nas_commands(table);
  test::FakeDsm dsm;
  dsm.add({"/backup/"});
  const std::string password = "pw-" + Uuid::random()->text();
  dsm.with_model([&](test::DsmModel& model) { model.password = password; });
  const auto run = [&](const std::string& name, const Json& args) {
    ArgumentReader reader(args, name, nullptr);
    Outcome outcome = (*table.find(name))(*app->state, reader);
    return std::holds_alternative<Json>(outcome) ? std::get<Json>(outcome)
                                                 : Json(std::get<AppError>(outcome).to_command_error().code);
  };
  std::vector<Json> answers;
  Json input{{"tailscaleHost", "127.0.0.1"}, {"port", dsm.port()}, {"username", "admin"}, {"remotePath", "/backup"}};
  answers.push_back(run("save_nas_connection", {{"input", input}}));
  answers.push_back(run("nas_connect", {{"password", password}}));
  answers.push_back(run("set_nas_enabled", {{"enabled", true}}));
  answers.push_back(run("list_nas_dir", {{"query", test::NasFixture::query()}}));
  EXPECT_EQ(answers[1], (Json{{"status", "connected"}}));
  EXPECT_EQ(KeyringSecretStore().get(nas_connection_id).value(), password);

  std::ifstream file(app->directory / "tarvane-admin.db", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string sid = dsm.with_model([](test::DsmModel& model) { return model.sids.back(); });
  for (const std::string& secret : {password, sid}) {
    EXPECT_EQ(bytes.str().find(secret), std::string::npos);
    for (const Json& answer : answers) EXPECT_EQ(answer.dump().find(secret), std::string::npos) << answer.dump();
  }
  answers.push_back(run("delete_nas_connection", Json::object()));
  EXPECT_EQ(KeyringSecretStore().get(nas_connection_id).value(), std::nullopt);
}

}  // namespace
}  // namespace tarvane
