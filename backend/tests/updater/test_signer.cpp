/*
 * Makes an Ed25519 key pair and writes minisign public-key and signature files with it. A
 * signature file holds two signatures: one of the data or its hash, and a global one of that
 * signature plus the trusted comment. Binary lines are base64, and the finished file is encoded
 * once more.
 */
#include "updater/test_signer.hpp"

#include <sodium.h>

#include <stdexcept>

namespace tarvane::test {
namespace {

std::string base64(std::string_view bytes) {
  // The length includes the terminating zero: 3 bytes need 5, four characters and the zero.
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

template <std::size_t N>
std::string_view view(const std::array<unsigned char, N>& bytes) {
  // The length is given because key and signature bytes may contain zeros.
  return {reinterpret_cast<const char*>(bytes.data()), N};
}

}  // namespace

TestSigner::TestSigner() {
  // A repeated call returns 1, so a second signer in the same process is no failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
  crypto_sign_keypair(public_key_.data(), secret_key_.data());
  randombytes_buf(key_id_.data(), key_id_.size());
}

std::string TestSigner::public_key_file_base64() const {
  const std::string file = "untrusted comment: minisign public key for the tests\n" +
                           base64(std::string("Ed") + std::string(view(key_id_)) + std::string(view(public_key_))) +
                           "\n";
  return base64(file);
}

std::string TestSigner::signature_file_base64(std::string_view data, const SignatureOptions& options) const {
  std::string message(data);
  if (options.prehashed) {
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    // The null key of length 0 makes this a plain, unkeyed hash.
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    message = std::string(view(hash));
  }
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), secret_key_.data());

  std::array<unsigned char, 8> key_id = key_id_;
  // Changes only the id written to the file; the secret key still signs.
  if (options.foreign_key_id) key_id[0] ^= 0xFF;

  std::string covered = std::string(view(signature)) + options.trusted_comment;
  // The file below keeps the unchanged comment, so only the global signature fails.
  if (options.spoiled_global_signature) covered += " (changed)";
  std::array<unsigned char, crypto_sign_BYTES> global{};
  crypto_sign_detached(global.data(), nullptr, reinterpret_cast<const unsigned char*>(covered.data()), covered.size(),
                       secret_key_.data());

  // The signature line encodes 74 bytes: 2 of algorithm, 8 of key id, 64 of signature.
  const std::string file =
      "untrusted comment: signature from the test key\n" +
      base64(std::string(options.prehashed ? "ED" : "Ed") + std::string(view(key_id)) + std::string(view(signature))) +
      "\ntrusted comment: " + options.trusted_comment + "\n" + base64(view(global)) + "\n";
  return base64(file);
}

}  // namespace tarvane::test
