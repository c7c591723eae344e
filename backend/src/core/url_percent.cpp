/*
 * Picks byte by byte what a URL component must escape, writes those bytes as %XX, and turns such
 * triplets back into bytes. in_set makes the choice, append_encoded writes one byte, and
 * percent_encode loops over it. No set contains '%', so text that already holds "%20" is not
 * encoded twice.
 */
#include "core/url_percent.hpp"

#include "core/url_chars.hpp"

namespace tarvane::url_detail {
namespace {

bool in_set(unsigned char c, EncodeSet set) {
  // Controls, DEL and bytes from 0x80 are encoded whatever the set, so c0_control adds nothing
  // below.
  if (c < 0x20 || c > 0x7E) {
    return true;
  }
  const auto query = [c] { return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>'; };
  const auto path = [&] { return query() || c == '?' || c == '^' || c == '`' || c == '{' || c == '}'; };
  switch (set) {
    case EncodeSet::c0_control: return false;
    case EncodeSet::fragment: return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::query: return query();
    case EncodeSet::special_query: return query() || c == '\'';
    case EncodeSet::path: return path();
    case EncodeSet::userinfo:
      return path() || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= '^') || c == '|';
  }
  return true;
}

}  // namespace

void append_encoded(unsigned char byte, EncodeSet set, std::string& out) {
  if (!in_set(byte, set)) {
    out.push_back(static_cast<char>(byte));
    return;
  }
  static constexpr char digits[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(digits[byte >> 4]);
  out.push_back(digits[byte & 0x0F]);
}

std::string percent_encode(std::string_view text, EncodeSet set) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    append_encoded(static_cast<unsigned char>(c), set, out);
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it stays as text. Decoded output is not scanned again:
    // "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace tarvane::url_detail
