/*
 * Converts text between UTF-8 and UTF-16 little-endian one code point at a time, giving no result
 * at the first malformed sequence. One direction steps a shared position through the text with a
 * strict decoder and writes one or two units per code point. The other joins surrogate pairs
 * itself and passes each code point to a UTF-8 writer that checks nothing.
 */
#include "secrets/utf16.hpp"

namespace tarvane::secrets {
namespace {

// The code point starting at `at`, advancing past it; none when malformed
// (truncated, overlong, a surrogate, or above U+10FFFF).
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t point = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2, point = lead & 0x1f, minimum = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, point = lead & 0x0f, minimum = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, point = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // Checked before the continuation bytes are looked at, so a sequence cut off by the end of the
  // text is never read past it.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xc0) != 0x80) return std::nullopt;
    point = (point << 6) | (next & 0x3f);
  }
  // C0 AF would give 0x2F, which is under the two-byte minimum of 0x80 and so is refused as
  // overlong.
  if (point < minimum || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return std::nullopt;
  at += length;
  return point;
}

void append_utf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xc0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3f));
  } else if (point < 0x10000) {
    // U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xe0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (point & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (point & 0x3f));
  }
}

bool is_high_surrogate(std::uint16_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool is_low_surrogate(std::uint16_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

}  // namespace

std::optional<WipedBytes> utf16le_from_utf8(std::string_view utf8) {
  WipedBytes out;
  auto& bytes = out.bytes();
  // No UTF-8 sequence takes more than twice its length in UTF-16.
  bytes.reserve(utf8.size() * 2);
  auto push = [&bytes](char32_t unit) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  };
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto point = next_code_point(utf8, at);
    if (!point) return std::nullopt;
    if (*point < 0x10000) {
      push(*point);
    } else {
      // U+1F600 leaves 0xF600 after the subtraction: the top ten bits, 0x3D, give D83D and the low
      // ten, 0x200, give DE00.
      push(0xd800 + ((*point - 0x10000) >> 10));
      push(0xdc00 + ((*point - 0x10000) & 0x3ff));
    }
  }
  return out;
}

std::optional<std::string> utf8_from_utf16le(const std::vector<std::uint8_t>& bytes) {
  // An even length is what keeps the reads of bytes i + 1 and i + 3 below in range.
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string text;
  // Two bytes of UTF-16 never take more than three in UTF-8.
  text.reserve(bytes.size() / 2 * 3);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto unit = static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8));
    // The low half of a valid pair is skipped along with its high half, so one met here stands
    // alone.
    if (is_low_surrogate(unit)) return std::nullopt;
    if (!is_high_surrogate(unit)) {
      append_utf8(text, unit);
      continue;
    }
    if (i + 2 >= bytes.size()) return std::nullopt;
    const auto low = static_cast<std::uint16_t>(bytes[i + 2] | (bytes[i + 3] << 8));
    if (!is_low_surrogate(low)) return std::nullopt;
    append_utf8(text, 0x10000 + ((static_cast<char32_t>(unit) - 0xd800) << 10) + (low - 0xdc00));
    // Together with the loop's own step this passes all four bytes of the pair.
    i += 2;
  }
  return text;
}

}  // namespace tarvane::secrets
