// The secret store against the real desktop keyring, which the test runner
// starts in a private session (scripts/with-test-services).

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "secrets/keyring_secret_store.hpp"

namespace tarvane {
namespace {

class Keyring : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("TARVANE_TEST_SERVICES") == nullptr) GTEST_SKIP() << "needs scripts/with-test-services";
  }
  KeyringSecretStore store;
  // The suites run in parallel processes against one keyring: each test
  // process keeps to a key of its own.
  const std::string key = fmt::format("9b2e4f10-7c3d-4e8a-a1b2-{:012x}", static_cast<unsigned>(::getpid()));
};

TEST_F(Keyring, StoresReplacesReadsAndDeletes) {
  ASSERT_TRUE(store.remove(key));  // a key without a credential deletes fine
  EXPECT_EQ(store.get(key).value(), std::nullopt);

  ASSERT_TRUE(store.set(key, "first token"));
  EXPECT_EQ(store.get(key).value(), "first token");
  ASSERT_TRUE(store.set(key, "second t\xc3\xb6k\xf0\x9f\x98\x80n"));
  EXPECT_EQ(store.get(key).value(), "second t\xc3\xb6k\xf0\x9f\x98\x80n");

  ASSERT_TRUE(store.remove(key));
  EXPECT_EQ(store.get(key).value(), std::nullopt);
  EXPECT_TRUE(store.remove(key));
}

TEST_F(Keyring, EmptySecretAndTheLengthLimit) {
  ASSERT_TRUE(store.set(key, ""));
  EXPECT_EQ(store.get(key).value(), std::optional<std::string>(""));

  ASSERT_TRUE(store.set(key, std::string(1280, 'k')));
  EXPECT_EQ(store.get(key).value(), std::string(1280, 'k'));
  auto refused = store.set(key, std::string(1281, 'k'));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().detail(),
            "Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars");
  EXPECT_EQ(store.get(key).value(), std::string(1280, 'k'));
  ASSERT_TRUE(store.remove(key));
}

TEST_F(Keyring, KeysAreIndependent) {
  const std::string nil = "00000000-0000-0000-0000-000000000000";
  auto stored = store.set(nil, "nas password");
  ASSERT_TRUE(stored) << stored.error().message();
  ASSERT_TRUE(store.set(key, "token"));
  ASSERT_TRUE(store.remove(key));
  EXPECT_EQ(store.get(nil).value(), "nas password");
  ASSERT_TRUE(store.remove(nil));
}

// Run on its own by the test below, in the session it set up: prints what a
// read of a key fails with there.
TEST(KeyringProbe, PrintsWhatAReadFailsWith) {
  if (std::getenv("TARVANE_KEYRING_PROBE") == nullptr) GTEST_SKIP() << "started by KeyringUnreachable only";
  KeyringSecretStore store;
  auto read = store.get("9b2e4f10-7c3d-4e8a-a1b2-000000000001");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind(), ErrorCode::keyringError);
  std::printf("detail=%s\n", read.error().detail().value_or("").c_str());
}

// The detail a command shows under the fixed prefix: with no Secret Service
// on the session bus (a bus that starts no services), and with no session
// bus at all, each says what is missing, never a Windows code.
TEST(KeyringUnreachable, SaysWhatIsMissingInThisDesktopsWords) {
  if (std::system("command -v dbus-run-session > /dev/null") != 0) GTEST_SKIP() << "needs dbus-run-session";
  const std::string scratch = ::testing::TempDir() + "keyring-unreachable-" + std::to_string(::getpid());
  std::filesystem::create_directories(scratch);
  const std::string bus_config = scratch + "/bus.conf";
  std::ofstream(bus_config)
      << "<busconfig><type>session</type><listen>unix:tmpdir=" << scratch
      << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
         "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
  const std::string probe = std::filesystem::read_symlink("/proc/self/exe").string() +
                            " --gtest_filter=KeyringProbe.PrintsWhatAReadFailsWith";
  const struct {
    std::string command;
    std::string detail_start;
  } cases[] = {
      {"TARVANE_KEYRING_PROBE=1 dbus-run-session --config-file=" + bus_config + " -- " + probe,
       "Couldn't access platform secure storage: no Secret Service on the D-Bus session bus (install and start a "
       "keyring that provides org.freedesktop.secrets, such as gnome-keyring): "},
      {"TARVANE_KEYRING_PROBE=1 DBUS_SESSION_BUS_ADDRESS=unix:path=" + scratch + "/no-bus " + probe,
       "Couldn't access platform secure storage: no D-Bus session bus to reach the Secret Service on (start the "
       "program in a desktop session, or under dbus-run-session): "},
  };
  for (const auto& c : cases) {
    std::string output;
    FILE* run = ::popen(c.command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, run) != nullptr) output += buffer;
    EXPECT_EQ(::pclose(run), 0) << output;
    const std::size_t at = output.find("detail=");
    ASSERT_NE(at, std::string::npos) << output;
    const std::string detail = output.substr(at + 7, output.find('\n', at) - at - 7);
    EXPECT_TRUE(detail.starts_with(c.detail_start)) << detail;
    EXPECT_EQ(detail.find("Windows"), std::string::npos) << detail;
    std::printf("shown: Secure storage error: %s\n", detail.c_str());
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace tarvane
