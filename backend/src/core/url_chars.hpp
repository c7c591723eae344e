#pragma once
// ASCII character tests shared by the URL parser's parts; locale-free on
// purpose, since a URL's syntax never depends on the user's language.

namespace tarvane::url_detail {

inline bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }

inline bool is_ascii_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline char ascii_lower(int c) { return static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c); }

// The value of a hexadecimal digit, or -1.
inline int hex_digit(int c) {
  if (is_ascii_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace tarvane::url_detail
