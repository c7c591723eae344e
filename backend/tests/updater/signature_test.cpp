/*
 * Checks signature verification and public-key parsing with files made by a signer whose key pair
 * is new for each test. The tests sign a package, or spoil one part of the signature or data, and
 * pass the parsed key, the signature text and the package bytes to verify_signature. Success must
 * yield the trusted comment, failure an internalError.
 */
#include <gtest/gtest.h>

#include <sodium.h>

#include "updater/minisign.hpp"
#include "updater/test_signer.hpp"

namespace tarvane::updater {
namespace {

// The span borrows the text's memory, so the text must outlive it.
std::span<const std::uint8_t> bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class Signature : public ::testing::Test {
 protected:
  // Stays above key: members are initialised in declaration order, and key is parsed from this
  // signer.
  test::TestSigner signer;
  PublicKey key = PublicKey::parse(signer.public_key_file_base64()).value();
  const std::string package = "installer bytes \x01\x02\x03";
};

// A good signature gives the comment it vouches for, which names what was signed.
TEST_F(Signature, AcceptsBothFormsOfAGoodSignatureAndGivesItsTrustedComment) {
  for (bool prehashed : {true, false}) {
    // The comment differs from the signer's default, so the value returned below must come from
    // this file.
    const auto signature =
        signer.signature_file_base64(package, {.prehashed = prehashed, .trusted_comment = "tarvane-admin 1.2.0"});
    auto verified = verify_signature(key, signature, bytes(package));
    ASSERT_TRUE(verified) << prehashed;
    EXPECT_EQ(*verified, "tarvane-admin 1.2.0");
  }
}

TEST_F(Signature, RefusesEveryFault) {
  struct Case {
    const char* name;
    std::string signature;
    std::string data;
  };
  // Has its own key pair and random key id, whereas the foreign_key_id case signs with the right
  // key and changes only the id.
  test::TestSigner stranger;
  std::string tampered = package;
  // Flips one bit of the last byte, 0x03 to 0x02, so the length stays equal and only the content
  // differs.
  tampered.back() ^= 0x01;
  const Case cases[] = {
      {"tampered package", signer.signature_file_base64(package), tampered},
      {"tampered package, legacy form", signer.signature_file_base64(package, {.prehashed = false}), tampered},
      {"wrong key id", signer.signature_file_base64(package, {.foreign_key_id = true}), package},
      {"bad trusted-comment signature", signer.signature_file_base64(package, {.spoiled_global_signature = true}),
       package},
      {"another key", stranger.signature_file_base64(package), package},
      {"not a signature file", "dW50cnVzdGVkIGNvbW1lbnQ6IHgK", package},
      {"not base64", "%%%", package},
  };
  for (const Case& fault : cases) {
    auto verified = verify_signature(key, fault.signature, bytes(fault.data));
    ASSERT_FALSE(verified) << fault.name;
    EXPECT_EQ(verified.error().kind(), ErrorCode::internalError) << fault.name;
  }
}

TEST(PublicKeyFile, ReadsOnlyAnEd25519KeyFile) {
  EXPECT_TRUE(PublicKey::parse(test::TestSigner().public_key_file_base64()));
  // The build's stand-in key has the form of a real one.
  EXPECT_TRUE(
      PublicKey::parse("dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMDAwMDAwMDAwMDAwMDAwMApSV1FBQUFBQUFBQUFBQUF"
                       "BQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQQo="));
  EXPECT_FALSE(PublicKey::parse(""));
  EXPECT_FALSE(PublicKey::parse("dW50cnVzdGVkIGNvbW1lbnQ6IHgKUldRPQo="));  // a key line that is too short
}

}  // namespace
}  // namespace tarvane::updater
