#pragma once
// Signatures in the minisign format over Ed25519: the public key and
// signature files, each as the base64 text of the whole file, and the check
// of a package held in memory.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane::updater {

struct PublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};

  // From the base64 text of a public-key file (comment line, key line).
  static Result<PublicKey> parse(std::string_view file_base64);
};

// Checks the signature file (base64 of its four lines) of `data`: the key id,
// the signature over the data (or over its BLAKE2b-512 hash for the
// pre-hashed form), and the global signature over the trusted comment; gives
// that comment, which says what the signer vouches the data to be.
Result<std::string> verify_signature(const PublicKey& key, std::string_view signature_file_base64,
                                     std::span<const std::uint8_t> data);

}  // namespace tarvane::updater
