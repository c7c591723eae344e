#pragma once
// A minisign key pair made for one test, and signature files of the forms the
// updater must accept or refuse.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvane::test {

struct SignatureOptions {
  bool prehashed = true;  // "ED" (BLAKE2b-512 of the data) or the legacy "Ed"
  // What the release step signs: the package name and the version, here the
  // tests' release.
  std::string trusted_comment = "tarvane-admin 1.3.0";
  bool foreign_key_id = false;            // a key id other than the key's
  bool spoiled_global_signature = false;  // a global signature that does not cover the comment
};

class TestSigner {
 public:
  TestSigner();

  // The base64 text of the public-key file, as the build settings hold it.
  std::string public_key_file_base64() const;
  // The base64 text of the signature file of `data`, as the manifest holds it.
  std::string signature_file_base64(std::string_view data, const SignatureOptions& options = {}) const;

 private:
  std::array<unsigned char, 8> key_id_{};
  std::array<unsigned char, 32> public_key_{};
  std::array<unsigned char, 64> secret_key_{};
};

}  // namespace tarvane::test
