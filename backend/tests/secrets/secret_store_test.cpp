/*
 * Checks what the store writes into a vault and how it turns vault contents and error codes back
 * into results, with an in-memory vault in place of the platform's. The fixture keeps a shared
 * pointer to the vault it hands to the store, so a test can act through the store and inspect,
 * plant or fail credentials behind it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "memory_vault.hpp"
#include "secrets/keyring_secret_store.hpp"

namespace tarvane {
namespace {

using secrets::testing::MemoryVault;

constexpr std::string_view nil_key = "00000000-0000-0000-0000-000000000000";
constexpr std::string_view profile_key = "6f1c2b9e-3d4a-4c5b-9e8f-0a1b2c3d4e5f";

class SecretStoreFormat : public ::testing::Test {
 protected:
  // Must stay above the store: members are initialised in declaration order, and the store's
  // initialiser uses this pointer.
  std::shared_ptr<MemoryVault> vault = std::make_shared<MemoryVault>();
  KeyringSecretStore store{vault};
};

TEST_F(SecretStoreFormat, WritesOneCredentialPerKeyWithTheSecretAsUtf16le) {
  ASSERT_TRUE(store.set(nil_key, "a\xc3\xa9\xf0\x9f\x98\x80"));  // "a", U+00E9, U+1F600
  ASSERT_EQ(vault->credentials.size(), 1u);
  const auto& [target, stored] = *vault->credentials.begin();
  EXPECT_EQ(target, "00000000-0000-0000-0000-000000000000.ro.tarvane-hub.admin");
  // The key's 36 characters and the suffix's 21 make 57.
  EXPECT_EQ(target.size(), 57u);
  EXPECT_EQ(stored.user_name, nil_key);
  EXPECT_EQ(stored.target_alias, "");
  EXPECT_FALSE(stored.comment.empty());
  // Low byte first: U+0061 gives 61 00, U+00E9 gives e9 00, and U+1F600 splits into the surrogates
  // D83D and DE00, giving 3d d8 00 de.
  EXPECT_EQ(stored.blob, (std::vector<std::uint8_t>{0x61, 0x00, 0xe9, 0x00, 0x3d, 0xd8, 0x00, 0xde}));
  EXPECT_EQ(store.get(nil_key).value(), "a\xc3\xa9\xf0\x9f\x98\x80");
}

TEST_F(SecretStoreFormat, SecretLimitIs1280Utf16Units) {
  const std::string limit_text = "Attribute 'password encoded as UTF-16' is longer than platform limit of 2560 chars";
  ASSERT_TRUE(store.set(profile_key, std::string(1280, 'x')));
  EXPECT_EQ(store.get(profile_key).value(), std::string(1280, 'x'));

  // 1279 units of text and one character above U+FFFF, which takes two.
  for (const std::string& too_long : {std::string(1281, 'y'), std::string(1279, 'y') + "\xf0\x9f\x98\x80"}) {
    // Both texts come to 1281 units, or 2562 bytes against the limit of 2560. The second has just
    // 1280 characters, so a check that counted characters instead of units would let it through.
    auto refused = store.set(profile_key, too_long);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), ErrorCode::keyringError);
    EXPECT_EQ(refused.error().detail(), limit_text);
  }
  // A refused set leaves the stored secret alone.
  EXPECT_EQ(store.get(profile_key).value(), std::string(1280, 'x'));
}

TEST_F(SecretStoreFormat, EmptySecretIsStoredAndReadBackAsEmpty) {
  ASSERT_TRUE(store.set(profile_key, ""));
  // An empty secret is an entry with no bytes, which keeps it distinct from a missing key, read as
  // nullopt.
  EXPECT_TRUE(vault->credentials.begin()->second.blob.empty());
  EXPECT_EQ(store.get(profile_key).value(), std::optional<std::string>(""));
}

TEST_F(SecretStoreFormat, MissingKeyReadsAsNoneAndDeletesFine) {
  EXPECT_EQ(store.get(profile_key).value(), std::nullopt);
  EXPECT_TRUE(store.remove(profile_key));
}

TEST_F(SecretStoreFormat, UndecodableBlobsAndTextsAreRefused) {
  const std::string target = std::string(profile_key) + ".ro.tarvane-hub.admin";
  // In order: three bytes, which do not divide into 16-bit units; the high surrogate D83D with
  // nothing after it; the low surrogate DE00 with no high one before it. They go straight into the
  // vault, under the target name the store looks up.
  for (const auto& blob : {std::vector<std::uint8_t>{0x61, 0x00, 0x62}, std::vector<std::uint8_t>{0x3d, 0xd8},
                           std::vector<std::uint8_t>{0x00, 0xde, 0x61, 0x00}}) {
    vault->credentials[target] = {std::string(profile_key), "", "other tool", blob};
    auto read = store.get(profile_key);
    ASSERT_FALSE(read.has_value()) << blob.size();
    EXPECT_EQ(read.error().kind(), ErrorCode::keyringError);
  }
  auto invalid = store.set(profile_key, "bad \xff secret");
  ASSERT_FALSE(invalid.has_value());
  EXPECT_EQ(invalid.error().kind(), ErrorCode::keyringError);
  // The byte ff never occurs in valid UTF-8, so the text cannot be converted; the error's detail
  // must not quote it.
  EXPECT_EQ(invalid.error().detail()->find("secret"), std::string::npos);
}

TEST_F(SecretStoreFormat, VaultErrorsBecomeKeyringErrorsWithTheirTexts) {
  const struct {
    std::uint32_t code;
    const char* detail;
  } cases[] = {
      {1312, "Couldn't access platform secure storage: Windows ERROR_NO_SUCH_LOGON_SESSION"},
      {87, "Platform secure storage failure: Windows ERROR_INVALID_PARAMETER"},
      {1004, "Platform secure storage failure: Windows ERROR_INVALID_FLAGS"},
      {2202, "Platform secure storage failure: Windows ERROR_BAD_USERNAME"},
      {5, "Platform secure storage failure: Windows error code 5"},
  };
  for (const auto& c : cases) {
    vault->fail_with = c.code;
    auto read = store.get(profile_key);
    // A failed read is turned into a Status so that the three results fit in one array. A read
    // that succeeded would become a success here and trip the first assertion in the loop below.
    const Status outcomes[] = {store.set(profile_key, "s3cret"), read ? Status() : fail(read),
                               store.remove(profile_key)};
    for (const auto& outcome : outcomes) {
      ASSERT_FALSE(outcome.has_value()) << c.code;
      EXPECT_EQ(outcome.error().kind(), ErrorCode::keyringError);
      EXPECT_EQ(outcome.error().detail(), c.detail);
    }
  }
  // Only set reports a missing entry; get and delete absorb it.
  vault->fail_with = 1168;
  EXPECT_EQ(store.set(profile_key, "s3cret").error().detail(), "No matching entry found in secure storage");
  EXPECT_EQ(store.get(profile_key).value(), std::nullopt);
  EXPECT_TRUE(store.remove(profile_key));
}

}  // namespace
}  // namespace tarvane
