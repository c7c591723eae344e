/*
 * Turns the raw host text of a URL into a typed host with one canonical spelling. Brackets select
 * IPv6 first; other text goes either to the opaque rules or through percent-decoding, ASCII
 * mapping and a check for forbidden bytes. The mapped name is then tested for a numeric last
 * label, which decides between IPv4 and a domain. A failure at any stage ends the parse with its
 * error kind.
 */
#include "core/url_host.hpp"

#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/url_chars.hpp"
#include "core/url_percent.hpp"

namespace tarvane::url_detail {
namespace {

using Kind = UrlParseError::Kind;
using Ipv6 = std::array<std::uint16_t, 8>;

std::unexpected<UrlParseError> failure(Kind kind) { return std::unexpected(UrlParseError{kind}); }

bool is_forbidden_host_byte(unsigned char c) {
  // The explicit length of 17 keeps the leading NUL in the set; without it the view would end
  // there and be empty.
  static constexpr std::string_view forbidden{"\0\t\n\r #/:<>?@[\\]^|", 17};
  return forbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_forbidden_domain_byte(unsigned char c) {
  return is_forbidden_host_byte(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// The result has at least one part: "" gives one empty part and "a." gives "a" and "", so callers
// may use back() at once. The parts are views into text.
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

// One dotted part: decimal, octal after a leading 0, hex after 0x. Values
// past 2^32 are clamped, since any of them is out of range anyway.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view part) {
  if (part.empty()) {
    return std::nullopt;
  }
  unsigned radix = 10;
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    // A bare "0x" leaves no digits, so the loop below is skipped and the value is 0.
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  // Clamping at each step also keeps the sum far inside 64 bits, however many digits follow.
  constexpr std::uint64_t clamp = std::uint64_t{1} << 33;
  std::uint64_t value = 0;
  for (const char c : part) {
    const int digit = hex_digit(c);
    if (digit < 0 || static_cast<unsigned>(digit) >= radix) {
      return std::nullopt;
    }
    value = std::min(clamp, value * radix + static_cast<unsigned>(digit));
  }
  return value;
}

// Decides whether a name must be read as IPv4. One trailing dot is ignored, so "1.2.3.4." counts
// as ending in a number.
bool ends_in_number(std::string_view domain) {
  auto parts = split_dots(domain);
  if (parts.back().empty()) {
    if (parts.size() == 1) {
      return false;
    }
    parts.pop_back();
  }
  const auto last = parts.back();
  // Catches digits that parse_ipv4_number refuses, such as "09", which is not valid octal. The
  // name then fails as IPv4 instead of passing as a domain.
  if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) {
    return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::expected<UrlHost, UrlParseError> parse_ipv4(std::string_view domain) {
  auto parts = split_dots(domain);
  if (parts.back().empty() && parts.size() > 1) {
    parts.pop_back();
  }
  if (parts.size() > 4) {
    return failure(Kind::invalid_ipv4);
  }
  std::vector<std::uint64_t> numbers;
  for (const auto part : parts) {
    const auto number = parse_ipv4_number(part);
    if (!number) {
      return failure(Kind::invalid_ipv4);
    }
    numbers.push_back(*number);
  }
  // The last part fills all the bytes the earlier ones leave. "1.2.3" has three parts, so its last
  // must be below 1 << 16 = 65536, while a lone number may reach 2^32 - 1. parts.size() still
  // counts the last part after numbers has dropped it.
  const auto last = numbers.back();
  numbers.pop_back();
  if (std::any_of(numbers.begin(), numbers.end(), [](std::uint64_t n) { return n > 255; }) ||
      last >= (std::uint64_t{1} << (8 * (5 - parts.size())))) {
    return failure(Kind::invalid_ipv4);
  }
  // Earlier parts take the top bytes: "1.2.3" becomes 3 + (1 << 24) + (2 << 16), written as
  // 1.2.0.3.
  std::uint64_t address = last;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    address += numbers[i] << (8 * (3 - i));
  }
  return UrlHost{HostKind::ipv4, fmt::format("{}.{}.{}.{}", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                                             (address >> 8) & 0xFF, address & 0xFF)};
}

// The embedded dotted IPv4 tail of an IPv6 address, written into the last
// two pieces; `at` is where the tail starts.
bool parse_ipv6_ipv4_tail(std::string_view input, std::size_t& at, Ipv6& address, std::size_t& piece) {
  // The tail fills two pieces, so it can start at piece 6 at the latest.
  if (piece > 6) {
    return false;
  }
  int numbers_seen = 0;
  while (at < input.size()) {
    if (numbers_seen > 0) {
      if (input[at] != '.' || numbers_seen >= 4) {
        return false;
      }
      ++at;
    }
    if (at >= input.size() || !is_ascii_digit(input[at])) {
      return false;
    }
    std::optional<unsigned> value;
    while (at < input.size() && is_ascii_digit(input[at])) {
      const unsigned digit = static_cast<unsigned>(input[at] - '0');
      // A digit after a leading zero is refused, so "0" passes and "01" does not. An unset value
      // does not compare equal to 0.
      if (value == 0u) {
        return false;
      }
      value = value ? *value * 10 + digit : digit;
      if (*value > 255) {
        return false;
      }
      ++at;
    }
    // Two numbers share one piece, high byte first: 192 and 168 give 192 * 0x100 + 168 = 0xC0A8.
    // The piece advances after the second and fourth number.
    address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *value);
    ++numbers_seen;
    if (numbers_seen == 2 || numbers_seen == 4) {
      ++piece;
    }
  }
  return numbers_seen == 4;
}

// Takes the text between the brackets. Pieces are stored from the left as they are read, and
// compress remembers the piece index just after "::" so that the later ones can be moved to the
// right end.
std::optional<Ipv6> parse_ipv6(std::string_view input) {
  Ipv6 address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t at = 0;
  const auto current = [&] { return at < input.size() ? input[at] : '\0'; };
  if (current() == ':') {
    if (input.substr(at + 1, 1) != ":") {
      return std::nullopt;
    }
    at += 2;
    // The skipped piece stays zero, so "::" stands for at least one zero piece.
    compress = ++piece;
  }
  while (at < input.size()) {
    if (piece == 8) {
      return std::nullopt;
    }
    // A colon here is the second of a "::", since the first was consumed after the previous piece.
    // Only one "::" is allowed, as two would leave the zero count open.
    if (current() == ':') {
      if (compress) {
        return std::nullopt;
      }
      ++at;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && at < input.size() && hex_digit(input[at]) >= 0) {
      value = value * 0x10 + static_cast<unsigned>(hex_digit(input[at]));
      ++at;
      ++length;
    }
    if (at < input.size() && current() == '.') {
      if (length == 0) {
        return std::nullopt;
      }
      // The digits just read as hex belong to the first decimal number, so step back and let the
      // tail parser read them again.
      at -= length;
      if (!parse_ipv6_ipv4_tail(input, at, address, piece)) {
        return std::nullopt;
      }
      break;
    }
    if (at < input.size() && current() == ':') {
      ++at;
      // A single colon at the end is refused; in "1::" a second colon still follows.
      if (at >= input.size()) {
        return std::nullopt;
      }
    } else if (at < input.size()) {
      return std::nullopt;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress) {
    // For "1::2" the pieces are 1, 0, 2 with compress = 2 and piece = 3, so one swap moves the 2
    // from index 2 to index 7 and leaves zeros between.
    auto swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

// Lower-case hex pieces with the first longest run (two or more) of zero
// pieces written as "::".
std::string serialize_ipv6(const Ipv6& address) {
  std::optional<std::size_t> compress;
  // Starting at 1 leaves a lone zero piece written as "0", and the strict comparison below keeps
  // the first of two equal runs.
  std::size_t best = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t end = i;
    while (end < 8 && address[end] == 0) ++end;
    if (end - i > best) {
      best = end - i;
      compress = i;
    }
    i = end == i ? i + 1 : end;
  }
  std::string out = "[";
  for (std::size_t i = 0; i < 8; ++i) {
    if (compress && i == *compress) {
      // Past the start, the previous piece has already written one colon, so one more completes
      // "::". The index then jumps to the last piece of the run and the loop steps past it.
      out += i == 0 ? "::" : ":";
      i += best - 1;
      continue;
    }
    out += fmt::format("{:x}", address[i]);
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}

// UTS #46 ToASCII as browsers run it: non-transitional, bidi and joiner
// checks on, no STD3 and no DNS length rules. ICU has no switch for the
// hyphen checks, so their errors are ignored here.
std::optional<std::string> icu_to_ascii(std::string_view domain) {
  // Opened once on first use and kept for the life of the process; if opening failed, each later
  // call fails too.
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    return uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
        &status);
  }();
  if (idna == nullptr) {
    return std::nullopt;
  }
  constexpr std::uint32_t ignored = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                    UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                    UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
  // ICU counts in 32-bit lengths; no real host comes near that.
  if (domain.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) {
    return std::nullopt;
  }
  // Mapping can lengthen a name (one ligature becomes many letters), so a
  // short first guess is retried once with the size ICU asks for.
  std::string out(domain.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    // The info record is set up anew for each attempt, so errors from a short first try do not
    // carry over.
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const auto length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<std::int32_t>(domain.size()),
                                               out.data(), static_cast<std::int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~ignored) != 0) {
      return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::nullopt;
}

// Plain ASCII names skip ICU. A label starting with "xn--" in any case still goes through it, so
// that its encoded form is validated.
bool needs_idna(std::string_view domain) {
  if (std::any_of(domain.begin(), domain.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    return true;
  }
  const auto parts = split_dots(domain);
  return std::any_of(parts.begin(), parts.end(), [](std::string_view label) {
    return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' && label[2] == '-' &&
           label[3] == '-';
  });
}

std::expected<std::string, UrlParseError> domain_to_ascii(std::string_view domain) {
  std::string ascii;
  if (needs_idna(domain)) {
    auto mapped = icu_to_ascii(domain);
    if (!mapped) {
      return failure(Kind::invalid_domain_name);
    }
    ascii = std::move(*mapped);
  } else {
    ascii.resize(domain.size());
    std::transform(domain.begin(), domain.end(), ascii.begin(), ascii_lower);
  }
  // Mapping can remove characters, so even a non-empty input may end up empty.
  if (ascii.empty()) {
    return failure(Kind::invalid_domain_name);
  }
  // Checked after decoding and mapping, because either can bring in a delimiter: "a%2Fb" arrives
  // here as "a/b" and is refused.
  if (std::any_of(ascii.begin(), ascii.end(),
                  [](char c) { return is_forbidden_domain_byte(static_cast<unsigned char>(c)); })) {
    return failure(Kind::invalid_domain_character);
  }
  return ascii;
}

// Uses the smaller forbidden set, so "%" is accepted here, unlike in a finished domain.
std::expected<UrlHost, UrlParseError> parse_opaque_host(std::string_view input) {
  if (std::any_of(input.begin(), input.end(),
                  [](char c) { return is_forbidden_host_byte(static_cast<unsigned char>(c)); })) {
    return failure(Kind::invalid_domain_character);
  }
  return UrlHost{HostKind::opaque, percent_encode(input, EncodeSet::c0_control)};
}

}  // namespace

std::expected<UrlHost, UrlParseError> parse_host(std::string_view input, bool opaque) {
  if (input.starts_with('[')) {
    if (!input.ends_with(']')) {
      return failure(Kind::invalid_ipv6);
    }
    // Both brackets were found, so the input has at least two characters and the subtraction
    // cannot wrap.
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) {
      return failure(Kind::invalid_ipv6);
    }
    return UrlHost{HostKind::ipv6, serialize_ipv6(*address)};
  }
  if (opaque) {
    return input.empty() ? UrlHost{HostKind::empty, ""} : parse_opaque_host(input);
  }
  auto ascii = domain_to_ascii(percent_decode(input));
  if (!ascii) {
    return std::unexpected(ascii.error());
  }
  // Tested on the mapped name, so digits that the mapping turns into ASCII are also read as IPv4.
  if (ends_in_number(*ascii)) {
    return parse_ipv4(*ascii);
  }
  return UrlHost{HostKind::domain, std::move(*ascii)};
}

}  // namespace tarvane::url_detail
