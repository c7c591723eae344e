/*
 * Checks a package against a minisign signature and hands back the signature's trusted comment.
 * Key and signature arrive as base64 of a whole text file, in which the second line is base64 once
 * more. PublicKey::parse yields the id and key that verify_signature needs; that function compares
 * the ids, verifies the data, then verifies the comment, and returns the comment only when all of
 * these hold.
 */
#include "updater/minisign.hpp"

#include <sodium.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tarvane::updater {
namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";
constexpr std::string_view legacy_algorithm = "Ed";
constexpr std::string_view prehashed_algorithm = "ED";

AppError bad(std::string text) {
  return AppError::internal("a frissítőcsomag aláírása érvénytelen: " + std::move(text));
}

// sodium_init returns 1 when the library is already set up, so calling this before each
// verification is fine; only a negative result is a failure.
Status sodium_ready() {
  if (sodium_init() < 0) return fail(AppError::internal("a libsodium nem indítható"));
  return {};
}

// Decoded bytes never outnumber the characters, so a buffer of the text's size is enough. With no
// characters to ignore and no end pointer given, a stray space or line end makes the decoding
// fail.
std::optional<std::string> from_base64(std::string_view text) {
  std::string bytes(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(), nullptr,
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

// The file's lines without their line ends; a last empty line is dropped.
std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps over the line end: "a\r\nb\n" gives "a" and "b", and start then equals the size, which
    // ends the loop.
    start = end + 1;
  }
  return lines;
}

// Further lines are allowed and kept. line_count must be at least 1, as the size check is what
// makes reading lines[0] valid.
std::optional<std::vector<std::string>> decode_file(std::string_view file_base64, std::size_t line_count) {
  auto file = from_base64(file_base64);
  if (!file) return std::nullopt;
  auto lines = lines_of(*file);
  if (lines.size() < line_count || !lines[0].starts_with(untrusted_prefix)) return std::nullopt;
  return lines;
}

// `bytes` must hold at least N bytes; the callers check the size of the whole line before they
// slice it.
template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& target, std::string_view bytes) {
  std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()), N, target.begin());
}

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

Result<PublicKey> PublicKey::parse(std::string_view file_base64) {
  const auto lines = decode_file(file_base64, 2);
  const auto line = lines ? from_base64((*lines)[1]) : std::nullopt;
  // Algorithm, key id and key: 42 bytes, so the id starts at 2 and the key at 10. A key carries
  // the "Ed" mark even when the signatures made with it are marked "ED".
  constexpr std::size_t size = 2 + 8 + 32;
  if (!line || line->size() != size || !line->starts_with(legacy_algorithm)) {
    return fail(AppError::internal("a frissítések nyilvános kulcsa nem olvasható"));
  }
  PublicKey key;
  copy_into(key.key_id, std::string_view(*line).substr(2, 8));
  copy_into(key.key, std::string_view(*line).substr(10, 32));
  return key;
}

Result<std::string> verify_signature(const PublicKey& key, std::string_view signature_file_base64,
                                     std::span<const std::uint8_t> data) {
  if (auto ready = sodium_ready(); !ready) return fail(ready);
  const auto lines = decode_file(signature_file_base64, 4);
  if (!lines || !(*lines)[2].starts_with(trusted_prefix)) return fail(bad("az aláírásfájl nem olvasható"));
  const auto signature_line = from_base64((*lines)[1]);
  const auto global_signature = from_base64((*lines)[3]);
  // 74 bytes in all, which leaves exactly 64 after the first ten. The verify call takes the
  // signature as a bare pointer, so its length has to be settled here.
  constexpr std::size_t signature_size = 2 + 8 + crypto_sign_BYTES;
  if (!signature_line || signature_line->size() != signature_size || !global_signature ||
      global_signature->size() != crypto_sign_BYTES) {
    return fail(bad("az aláírásfájl nem olvasható"));
  }
  const std::string_view algorithm = std::string_view(*signature_line).substr(0, 2);
  const std::string_view key_id = std::string_view(*signature_line).substr(2, 8);
  const std::string_view signature = std::string_view(*signature_line).substr(10);
  if (algorithm != legacy_algorithm && algorithm != prehashed_algorithm)
    return fail(bad("ismeretlen aláírási eljárás"));
  // A matching id proves nothing by itself; it gives a mismatched key a clearer error than a
  // failed verification would.
  if (!std::equal(key_id.begin(), key_id.end(), reinterpret_cast<const char*>(key.key_id.data()))) {
    return fail(bad("más kulccsal készült"));
  }

  int checked = 0;
  // Here the signature covers the 64-byte BLAKE2b hash of the data, not the data itself, so the
  // hash must be unkeyed and of full length.
  if (algorithm == prehashed_algorithm) {
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
    checked = crypto_sign_verify_detached(bytes_of(signature), hash.data(), hash.size(), key.key.data());
  } else {
    checked = crypto_sign_verify_detached(bytes_of(signature), data.data(), data.size(), key.key.data());
  }
  if (checked != 0) return fail(bad("a csomag tartalma nem egyezik az aláírással"));

  // The trusted comment is bound to this very signature.
  std::string trusted_comment = (*lines)[2].substr(trusted_prefix.size());
  // The signed bytes are the 64 raw signature bytes followed by the comment without its prefix or
  // line end.
  const std::string signed_comment = std::string(signature) + trusted_comment;
  if (crypto_sign_verify_detached(bytes_of(*global_signature), bytes_of(signed_comment), signed_comment.size(),
                                  key.key.data()) != 0) {
    return fail(bad("a megbízható megjegyzés aláírása hibás"));
  }
  return trusted_comment;
}

}  // namespace tarvane::updater
