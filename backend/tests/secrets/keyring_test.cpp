// The secret store against the real desktop keyring, which the test runner
// starts in a private session (scripts/with-test-services).

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace
}  // namespace tarvane
