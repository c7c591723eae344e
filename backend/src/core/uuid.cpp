/*
 * Makes random version 4 UUIDs, reads them from several spellings and writes them in one. Parsing
 * first strips a wrapper, then gathers digits and group sizes in one pass, and only after the
 * sizes are checked turns digit pairs into bytes. Equal ids therefore compare equal by their
 * bytes, however they were spelled.
 */
#include "core/uuid.hpp"

#include <fmt/format.h>
#include <sodium.h>

#include <vector>

namespace tarvane {
namespace {

constexpr std::array<std::size_t, 5> group_lengths{8, 4, 4, 4, 12};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The UTF-8 sequence that starts at `at`, for naming an unexpected character whole.
std::string_view character_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // A stray continuation byte (0x80 to 0xBF) counts as one byte, and the min below keeps a cut-off
  // sequence inside the text.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return text.substr(at, std::min(length, text.size() - at));
}

}  // namespace

Result<Uuid> Uuid::random() {
  // sodium_init returns 1 when it has already run, so only a negative result is a failure.
  if (sodium_init() < 0) return fail(AppError::internal("the random source could not be initialised"));
  std::array<std::uint8_t, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // The high four bits become the version and the top two bits of byte 8 the variant: 0xAB turns
  // into 0x4B here, 0xFF into 0xBF there.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Uuid(bytes);
}

std::expected<Uuid, std::string> Uuid::parse(std::string_view text) {
  std::string_view body = text;
  std::size_t offset = 0;
  constexpr std::string_view urn = "urn:uuid:";
  // 45 is the 9-character prefix plus 36, and 38 is 36 plus two braces, so neither wrapper is
  // accepted around 32 bare digits.
  if (text.size() == 45 && text.starts_with(urn)) {
    body = text.substr(urn.size());
    offset = urn.size();
  } else if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    body = text.substr(1, 36);
    offset = 1;
  }

  std::string digits;
  std::vector<std::size_t> group_sizes{0};
  for (std::size_t at = 0; at < body.size(); ++at) {
    const char c = body[at];
    if (c == '-') {
      group_sizes.push_back(0);
    } else if (hex_value(c) >= 0) {
      digits.push_back(c);
      ++group_sizes.back();
    } else {
      // Adding offset and 1 gives a byte position counted from 1 in the caller's text, not in the
      // stripped body.
      return std::unexpected(
          fmt::format("invalid character: found `{}` at {}", character_at(body, at), at + offset + 1));
    }
  }
  // One group means no hyphen was seen, so body.size() is the digit count; empty text ends here
  // with "found 0".
  if (group_sizes.size() == 1) {
    if (body.size() != 32) return std::unexpected(fmt::format("invalid length: found {}", body.size()));
  } else if (group_sizes.size() != group_lengths.size()) {
    return std::unexpected(fmt::format("invalid group count: expected 5, found {}", group_sizes.size()));
  } else {
    for (std::size_t group = 0; group < group_lengths.size(); ++group) {
      if (group_sizes[group] != group_lengths[group]) {
        return std::unexpected(fmt::format("invalid group length in group {}: expected {}, found {}", group + 1,
                                           group_lengths[group], group_sizes[group]));
      }
    }
  }
  // Both accepted shapes hold exactly 32 digits, which keeps index 2 * i + 1 within range up to
  // 31.
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(hex_value(digits[2 * i]) * 16 + hex_value(digits[2 * i + 1]));
  }
  return Uuid(bytes);
}

std::string Uuid::text() const {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // Groups of 8-4-4-4-12 digits are 4, 2, 2, 2 and 6 bytes, so new groups start at these
    // indexes.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(hex[bytes_[i] >> 4]);
    out.push_back(hex[bytes_[i] & 0x0F]);
  }
  return out;
}

Result<Uuid> parse_profile_id(std::string_view text) {
  auto id = Uuid::parse(text);
  if (!id) return fail(AppError::internal(std::move(id.error())));
  return *id;
}

}  // namespace tarvane
