// Connecting, disconnecting and the frame of the file commands: re-login,
// its pauses and log lines, and the cases where a repeat must not run.

#include <gtest/gtest.h>

#include "commands/nas_session.hpp"
#include "core/logging.hpp"
#include "nas/nas_fixture.hpp"

namespace tarvane {
namespace {

using test::code_of;

using namespace std::chrono_literals;

class NasSessionTest : public test::NasFixture {};

TEST_F(NasSessionTest, ATypedPasswordIsStoredOnlyAfterAWholeOpening) {
  ASSERT_TRUE(call("save_nas_connection", {{"input", settings()}}));
  EXPECT_EQ(code_of(call("nas_connect", Json::object())), "nasPasswordMissing");

  dsm.with_model([](test::DsmModel& model) { model.otp = "123456"; });
  EXPECT_EQ(*call("nas_connect", {{"password", "secret"}}), (Json{{"status", "needsOtp"}}));
  EXPECT_EQ(secrets->stored(std::string(nas_connection_id)), std::nullopt);
  EXPECT_EQ(live_sid(), "");
  EXPECT_EQ(*call("nas_connect", {{"password", "secret"}, {"otp", " 123456 "}}), (Json{{"status", "connected"}}));
  EXPECT_EQ(secrets->stored(std::string(nas_connection_id)), "secret");
  const std::string first = live_sid();

  // A wrong password fails, stores nothing and leaves the live session.
  EXPECT_EQ(code_of(call("nas_connect", {{"password", "wrong"}, {"otp", "123456"}})), "invalidCredentials");
  EXPECT_EQ(secrets->stored(std::string(nas_connection_id)), "secret");
  EXPECT_EQ(live_sid(), first);
  // Connecting does not need the module switched on; file commands do.
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "nasDisabled");

  EXPECT_EQ(*call("nas_disconnect", Json::object()), Json(nullptr));
  EXPECT_EQ(*call("nas_disconnect", Json::object()), Json(nullptr));
  EXPECT_EQ(live_sid(), "");
}

// Counts the writes that reach the memory store.
class CountingStore final : public SecretStore {
 public:
  explicit CountingStore(std::shared_ptr<SecretStore> inner) : inner_(std::move(inner)) {}
  Status set(std::string_view key, std::string_view secret) override {
    ++sets;
    return inner_->set(key, secret);
  }
  Result<std::optional<std::string>> get(std::string_view key) override { return inner_->get(key); }
  Status remove(std::string_view key) override { return inner_->remove(key); }
  int sets = 0;

 private:
  std::shared_ptr<SecretStore> inner_;
};

TEST_F(NasSessionTest, AnEqualPasswordIsReadButNotWrittenAgain) {
  ASSERT_TRUE(call("save_nas_connection", {{"input", settings()}, {"password", "secret"}}));
  auto counting = std::make_shared<CountingStore>(secrets);
  state().secrets = counting;
  EXPECT_EQ(code_of(call("nas_connect", {{"password", "secret"}})), "ok");
  EXPECT_EQ(counting->sets, 0);
  // The store's failure on reading fails the opening although DSM accepted it.
  secrets->fail_with("vault locked");
  EXPECT_EQ(code_of(call("nas_connect", {{"password", "secret"}})), "keyringError");
}

TEST_F(NasSessionTest, TheFrameChecksTheRowTheSwitchAndTheSessionInOrder) {
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "nasNotConfigured");
  configure();
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "nasNotConnected");
  connect_nas();
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query("", "Name")}})), "invalidRequestData");
  ASSERT_EQ(code_of(call("set_nas_enabled", {{"enabled", false}})), "ok");
  ASSERT_EQ(code_of(call("set_nas_enabled", {{"enabled", true}})), "ok");
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "nasNotConnected");
}

TEST_F(NasSessionTest, AnExpiredSessionIsRenewedAfterPausesAndTheWorkRunsOnce) {
  configure();
  connect_nas();
  ::testing::internal::CaptureStdout();
  log::install(*log::Filter::parse_strict("info,tarvane_admin_lib=debug"), false);
  dsm.with_model([](test::DsmModel& model) { model.expire_on_call = {{1, 106}}; });
  dsm.add_fault("POST", "/webapi/auth\\.cgi", {.status = 200, .body = "{", .cut_off = true, .times = 2});
  auto listed = call("list_nas_dir", {{"query", query()}});
  log::flush();
  const std::string output = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(listed) << listed.error().message();
  EXPECT_EQ((*listed)["entries"].size(), 2u);
  EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{200ms, 400ms}));
  EXPECT_EQ(live_sid(), "sid-2-x&y");
  for (std::string attempt : {"attempt=1", "attempt=2"}) {
    EXPECT_NE(output.find("a NAS újra-bejelentkezés átmeneti hibán elakadt"), std::string::npos) << output;
    EXPECT_NE(output.find(attempt), std::string::npos) << output;
  }
  EXPECT_NE(output.find("code=nasUnreachable"), std::string::npos) << output;
  EXPECT_EQ(output.find("secret"), std::string::npos);
  EXPECT_EQ(output.find("sid-"), std::string::npos);
}

TEST_F(NasSessionTest, ReloginGivesUpAfterThreeTriesOrAtOnceOnAnythingElse) {
  configure();
  connect_nas();
  dsm.with_model([](test::DsmModel& model) { model.expire_on_call = {{1, 119}}; });
  dsm.add_fault("POST", "/webapi/auth\\.cgi", {.status = 200, .body = "{", .cut_off = true, .times = 3});
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "nasUnreachable");
  EXPECT_EQ(pauses.size(), 2u);

  pauses.clear();
  dsm.with_model([](test::DsmModel& model) {
    model.expire_on_call = {{1, 119}};
    model.password = "changed on the NAS";
  });
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "invalidCredentials");
  EXPECT_TRUE(pauses.empty());

  dsm.with_model([](test::DsmModel& model) {
    model.expire_on_call = {{1, 119}};
    model.password = "secret";
    model.otp = "123456";
  });
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "nasSessionExpired");
}

TEST_F(NasSessionTest, ASecondExpiryIsTheAnswer) {
  configure();
  connect_nas();
  // The first call expires; after the re-login the repeat expires too.
  dsm.with_model([](test::DsmModel& model) { model.expire_on_call = {{1, 106}}; });
  dsm.route("POST", "/webapi/auth\\.cgi", [this](const httplib::Request&, httplib::Response& response) {
    dsm.with_model([](test::DsmModel& model) {
      model.sids.push_back("renewed");
      model.expire_on_call = {{1, 107}};
    });
    response.set_content(R"({"data":{"sid":"renewed"},"success":true})", "application/json");
  });
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "nasSessionExpired");
  EXPECT_EQ(live_sid(), "renewed");
}

TEST_F(NasSessionTest, AReloginDoesNotUndoADisconnectMeanwhile) {
  configure();
  connect_nas();
  dsm.with_model([](test::DsmModel& model) { model.expire_on_call = {{1, 119}}; });
  dsm.add_fault("POST", "/webapi/auth\\.cgi", {.status = 200, .body = "{", .cut_off = true, .times = 1});
  // The disconnect lands during the pause after the first failed sign-in.
  state().sleep = [this](std::chrono::milliseconds) { EXPECT_TRUE(call("nas_disconnect", Json::object())); };
  EXPECT_EQ(code_of(call("list_nas_dir", {{"query", query()}})), "nasNotConnected");
  EXPECT_EQ(live_sid(), "");
}

TEST_F(NasSessionTest, AChangeIsNotResentIntoAnotherRoot) {
  configure();
  connect_nas();
  // Saved with another root: the old session keeps the old root until a re-login.
  ASSERT_TRUE(call("save_nas_connection", {{"input", settings("/backup2")}}));
  auto listed = call("list_nas_dir", {{"query", query()}});
  ASSERT_TRUE(listed);
  EXPECT_EQ((*listed)["entries"][0]["name"], "a.txt");

  dsm.with_model([](test::DsmModel& model) { model.expire_on_call = {{1, 119}}; });
  EXPECT_EQ(code_of(call("delete_nas_entries", {{"query", query()}, {"paths", {"a.txt"}}})), "nasSessionExpired");
  EXPECT_TRUE(dsm.node("/backup/a.txt"));
  for (const std::string& target : entry_targets()) EXPECT_EQ(target.find("backup2"), std::string::npos) << target;
  // A listing alone follows the new root.
  auto renewed = call("list_nas_dir", {{"query", query()}});
  ASSERT_TRUE(renewed);
  EXPECT_EQ((*renewed)["entries"].size(), 0u);
}

TEST_F(NasSessionTest, AnExpiryAfterADoneChangeRepeatsTheListingAlone) {
  configure();
  connect_nas();
  // The rename goes through; the listing after it meets the expiry.
  dsm.with_model([](test::DsmModel& model) { model.expire_on_call = {{2, 119}}; });
  auto renamed = call("rename_nas_entry", {{"query", query()}, {"path", "a.txt"}, {"newName", "b.txt"}});
  ASSERT_TRUE(renamed) << renamed.error().message();
  EXPECT_EQ((*renamed)["entries"][0]["name"], "b.txt");
  std::size_t renames = 0;
  for (const std::string& target : entry_targets()) renames += target.find("method=rename") != std::string::npos;
  EXPECT_EQ(renames, 1u);
}

}  // namespace
}  // namespace tarvane
