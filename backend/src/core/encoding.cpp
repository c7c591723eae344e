/*
 * Encodes text for URLs and form bodies, and offers UTF-8 helpers for repairing, lowering,
 * trimming, counting and cutting text. The encoders work byte by byte and differ in which bytes
 * they leave alone. Repair and white-space handling rest on `sequence_length`, a strict decoder
 * that accepts only well-formed UTF-8, while counting and cutting look only at which bytes begin a
 * code point. The trimmed and cut results are views into the caller's text, which must outlive
 * them.
 */
#include "core/encoding.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tarvane {
namespace {

constexpr std::string_view hex_digits = "0123456789ABCDEF";

bool is_ascii_alphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool is_unreserved(unsigned char c) { return is_ascii_alphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

void append_percent(std::string& out, unsigned char byte) {
  out += '%';
  out += hex_digits[byte >> 4];
  out += hex_digits[byte & 0x0F];
}

// Works on UTF-8 bytes, so "ő" (C5 91) becomes "%C5%91". A slash is encoded too, which keeps "a/b"
// a single path segment. A blank becomes "+" or "%20" depending on `blank_as_plus`.
std::string percent_encode(std::string_view value, bool blank_as_plus) {
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (is_unreserved(c)) {
      out += static_cast<char>(c);
    } else if (blank_as_plus && c == ' ') {
      out += '+';
    } else {
      append_percent(out, c);
    }
  }
  return out;
}

// Dots pass the percent-encoding unchanged, yet a URL path treats "." and ".." as steps, so
// `account_path_segment` and `path_segment` refuse them before encoding.
bool is_dot_segment(std::string_view value) { return value == "." || value == ".."; }

// Unlike `percent_encode`, this leaves `*` as it is and turns `~` into %7E.
void append_form_text(std::string& out, std::string_view text) {
  for (unsigned char c : text) {
    if (is_ascii_alphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      append_percent(out, c);
    }
  }
}

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Decodes one code point at `at`; returns 0 when the text is not UTF-8 there.
std::size_t sequence_length(std::string_view text, std::size_t at, char32_t* code_point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t value = 0;
  // Bounds for the next continuation byte. Some leads narrow them for the second byte only: E0 and
  // F0 to shut out overlong forms, ED surrogates, F4 values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) {
    *code_point = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) return 0;
    const unsigned char next = byte(at + i);
    if (next < low || next > high) return 0;
    low = 0x80, high = 0xBF;
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    value = (value << 6) | (next & 0x3F);
  }
  *code_point = value;
  return length;
}

// How many bytes an invalid sequence at `at` spans: its lead byte and the
// continuation bytes that were still acceptable (the maximal subpart).
std::size_t invalid_span(std::string_view text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  // The lead byte always counts, so the span is at least 1 and `utf8_lossy` moves on. For E2 82 41
  // the span is 2: one replacement, then 41 is read on its own.
  std::size_t span = 1;
  while (span < length && at + span < text.size()) {
    const unsigned char next = static_cast<unsigned char>(text[at + span]);
    if (next < low || next > high) break;
    low = 0x80, high = 0xBF;
    ++span;
  }
  return span;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Start of the code point that ends just before `end`.
std::size_t previous_start(std::string_view text, std::size_t end) {
  // `end` must be above 0. The walk back stops after three steps, as a code point has at most four
  // bytes.
  std::size_t at = end - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80 && end - at < 4) --at;
  return at;
}

}  // namespace

std::string encode_path_segment(std::string_view value) { return percent_encode(value, false); }

std::string encode_query_value(std::string_view value) { return percent_encode(value, true); }

Result<std::string> account_path_segment(std::string_view account) {
  if (is_dot_segment(account)) return fail(ErrorCode::invalidEmail);
  return encode_path_segment(account);
}

Result<std::string> path_segment(std::string_view value, std::string_view argument) {
  if (is_dot_segment(value)) return fail(ErrorCode::invalidRequestData, std::string(argument));
  return encode_path_segment(value);
}

std::string encode_form(const Form& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    // A field adds at least its "=", so the body is empty only before the first one.
    if (!body.empty()) body += '&';
    append_form_text(body, name);
    body += '=';
    append_form_text(body, value);
  }
  return body;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    char32_t code_point = 0;
    if (const std::size_t length = sequence_length(bytes, at, &code_point); length > 0) {
      out.append(bytes.substr(at, length));
      at += length;
    } else {
      out += replacement;
      at += invalid_span(bytes, at);
    }
  }
  return out;
}

std::string unicode_lower(std::string_view text) {
  std::string lowered;
  // The root locale keeps the result independent of the system's language; Turkish rules, for one,
  // would lower "I" to a dotless i.
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(lowered);
  return lowered;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t code_point = 0;
    const std::size_t length = sequence_length(text, begin, &code_point);
    if (length == 0 || !is_white_space(code_point)) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = previous_start(text, end);
    char32_t code_point = 0;
    // The sequence must end exactly at `end`. In the bytes 20 80 the step back from the stray 80
    // lands on the blank, whose length 1 is not 2, so trimming stops.
    if (sequence_length(text, start, &code_point) != end - start || !is_white_space(code_point)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

// Gives the length in bytes, so a caller can step over the white space; bytes that are not UTF-8
// give 0 too. `at` must lie inside the text.
std::size_t white_space_at(std::string_view text, std::size_t at) {
  char32_t code_point = 0;
  const std::size_t length = sequence_length(text, at, &code_point);
  return length > 0 && is_white_space(code_point) ? length : 0;
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // Continuation bytes are passed over, so "né" counts 2 for its 3 bytes.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string_view utf8_prefix(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      // Cuts just before the first code point that is too many, so none is split: "éa" with a
      // count of 1 gives the two bytes of "é".
      if (seen == count) return text.substr(0, at);
      ++seen;
    }
  }
  return text;
}

}  // namespace tarvane
