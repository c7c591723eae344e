/*
 * Reads date-time text into UTC instants and writes instants back as RFC 3339 text. The stored and
 * the server-record readers both go through `parse_lenient_datetime`, which trims the text and
 * hands it to `read_datetime`; that walks it field by field with one Scanner, checks the ranges
 * and applies the zone's offset last. Inside, a failure travels as a view of a constant message,
 * and it becomes an owned string or an AppError only on the way out.
 */
#include "core/datetime.hpp"

#include <date/date.h>
#include <fmt/format.h>
#include <algorithm>
#include <cctype>

#include "core/encoding.hpp"

namespace tarvane {
namespace {

using namespace std::chrono;

constexpr std::string_view out_of_range = "input is out of range";
constexpr std::string_view invalid = "input contains invalid characters";
constexpr std::string_view too_short = "premature end of input";
constexpr std::string_view trailing = "trailing input";
constexpr std::string_view minus_sign = "\xE2\x88\x92";  // U+2212

using Fault = std::string_view;

constexpr sys_seconds first_writable{date::sys_days{date::year{0} / 1 / 1}};
constexpr sys_seconds past_writable{date::sys_days{date::year{10000} / 1 / 1}};

// Walks a text that has no white space at its end, so skipping white space
// before a field is a trim of what is left.
class Scanner {
 public:
  // Far above the limits checked later, so a saturated value still fails its range check, and one
  // more step of times ten fits easily.
  static constexpr long long saturated = 1'000'000'000;

  explicit Scanner(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }
  void skip_space() { rest_ = trim_white_space(rest_); }
  std::string_view rest() const { return rest_; }

  // One up to `max` digits; at least `min`. A value past `saturated` reads
  // as `saturated`, so a long run of digits cannot overflow.
  std::expected<long long, Fault> digits(std::size_t min, std::size_t max) {
    long long value = 0;
    std::size_t count = 0;
    while (count < max && count < rest_.size() && rest_[count] >= '0' && rest_[count] <= '9') {
      value = std::min(value * 10 + (rest_[count] - '0'), saturated);
      ++count;
    }
    // Running out of text and meeting a wrong character are told apart: with two digits needed,
    // "5" is too short and "5x" is invalid. Nothing is consumed on failure.
    if (count < min) return std::unexpected(count == rest_.size() ? too_short : invalid);
    rest_.remove_prefix(count);
    return value;
  }

  std::expected<long long, Fault> field(std::size_t max) {
    skip_space();
    return digits(1, max);
  }

  std::expected<void, Fault> expect(char c, bool space_before) {
    if (space_before) skip_space();
    if (rest_.empty()) return std::unexpected(too_short);
    if (rest_.front() != c) return std::unexpected(invalid);
    rest_.remove_prefix(1);
    return {};
  }

  bool take(std::string_view prefix) {
    if (!rest_.starts_with(prefix)) return false;
    rest_.remove_prefix(prefix.size());
    return true;
  }

  // `word` must be given in lower case, as only the scanned text is lowered.
  bool take_word_ignoring_case(std::string_view word) {
    if (rest_.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(rest_[i])) != word[i]) return false;
    }
    rest_.remove_prefix(word.size());
    return true;
  }

 private:
  std::string_view rest_;
};

// Declares `var` as the whole std::expected, so the value is read as `*var`; a fault leaves the
// enclosing function at once.
#define TRY_FAULT(var, expr) \
  auto var = (expr);         \
  if (!var) return std::unexpected(var.error())

std::expected<long long, Fault> read_year(Scanner& s) {
  s.skip_space();
  bool negative = false;
  // Without a sign a year has at most four digits: "12024-01-01" reads 1202 and then fails on the
  // 4, where a dash is due. A signed year may be longer and is left to the range checks.
  std::size_t max = 4;
  if (s.take("+")) {
    max = std::string_view::npos;
  } else if (s.take("-")) {
    negative = true, max = std::string_view::npos;
  }
  TRY_FAULT(year, s.digits(1, max));
  if (*year > 32767) return std::unexpected(out_of_range);
  return negative ? -*year : *year;
}

// The zone's offset east of UTC, in minutes.
std::expected<long long, Fault> read_zone(Scanner& s) {
  s.skip_space();
  if (s.at_end()) return std::unexpected(too_short);
  if (s.take("Z") || s.take("z") || s.take_word_ignoring_case("utc")) return 0;
  int sign = 0;
  if (s.take("+")) {
    sign = 1;
  } else if (s.take("-") || s.take(minus_sign)) {
    sign = -1;
  } else {
    return std::unexpected(invalid);
  }
  TRY_FAULT(hours, s.digits(2, 2));
  // Takes any mix of colons and white space between hours and minutes, so "+0200", "+02:00" and
  // "+02 : 00" read alike; a pass that consumes nothing ends the loop.
  while (!s.at_end()) {
    const std::string_view before = s.rest();
    s.take(":");
    s.skip_space();
    if (s.rest() == before) break;
  }
  TRY_FAULT(minutes, s.digits(2, 2));
  if (*minutes > 59 || *hours > 23) return std::unexpected(out_of_range);
  return sign * (*hours * 60 + *minutes);
}

std::expected<Instant, Fault> read_datetime(std::string_view text) {
  Scanner s(text);
  TRY_FAULT(year, read_year(s));
  if (auto dash = s.expect('-', true); !dash) return std::unexpected(dash.error());
  TRY_FAULT(month, s.field(2));
  if (auto dash = s.expect('-', true); !dash) return std::unexpected(dash.error());
  TRY_FAULT(day, s.field(2));
  // Asked before the separator, so a date without a time is reported as cut short, not as a wrong
  // character.
  if (s.at_end()) return std::unexpected(too_short);
  if (!(s.take("T") || s.take("t") || s.take(" "))) return std::unexpected(invalid);
  TRY_FAULT(hour, s.field(2));
  if (auto colon = s.expect(':', true); !colon) return std::unexpected(colon.error());
  TRY_FAULT(minute, s.field(2));
  if (auto colon = s.expect(':', true); !colon) return std::unexpected(colon.error());
  TRY_FAULT(second, s.field(2));
  std::uint32_t nanos = 0;
  if (s.take(".")) {
    std::uint32_t scale = 100000000;
    std::size_t count = 0;
    while (!s.at_end() && s.rest().front() >= '0' && s.rest().front() <= '9') {
      // ".25" gives 2 * 100000000 + 5 * 10000000 = 250000000. After the ninth digit the scale is
      // 0, so further digits are read but add nothing.
      nanos += static_cast<std::uint32_t>(s.rest().front() - '0') * scale;
      scale /= 10;
      s.take(s.rest().substr(0, 1));
      ++count;
    }
    if (count == 0) return std::unexpected(s.at_end() ? too_short : invalid);
  }
  TRY_FAULT(offset, read_zone(s));
  if (!s.at_end()) return std::unexpected(trailing);

  // Day 31 passes here for any month; `ymd.ok()` below then refuses dates such as 2023-02-29.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60) {
    return std::unexpected(out_of_range);
  }
  const date::year_month_day ymd{date::year{static_cast<int>(*year)}, date::month{static_cast<unsigned>(*month)},
                                 date::day{static_cast<unsigned>(*day)}};
  if (!ymd.ok()) return std::unexpected(out_of_range);
  // A leap second (60) lands on the first instant of the next minute.
  const sys_seconds local = date::sys_days{ymd} + hours{*hour} + minutes{*minute} + seconds{*second};
  // A zone east of UTC is ahead, so its offset is subtracted: 10:20 at +02:00 is 08:20 UTC. This
  // can move the year: 9999-12-31T23:30:00-01:00 falls in year 10000 and is refused below.
  const sys_seconds utc = local - minutes{*offset};
  // Only the years RFC 3339 can write (0000 to 9999) are kept, judged in UTC,
  // so every instant read can be written out again.
  if (utc < first_writable || utc >= past_writable) return std::unexpected(out_of_range);
  return Instant{utc, nanos};
}

#undef TRY_FAULT

}  // namespace

Instant Instant::from(sys_time<std::chrono::nanoseconds> time) {
  // Rounds down rather than towards zero, so the rest is never negative before 1970 either: a
  // quarter second before the epoch becomes second -1 with 750000000 nanoseconds.
  const auto whole = floor<std::chrono::seconds>(time);
  return Instant{whole, static_cast<std::uint32_t>((time - whole).count())};
}

Instant now_utc() { return Instant::from(time_point_cast<std::chrono::nanoseconds>(system_clock::now())); }

std::expected<std::optional<Instant>, std::string> parse_lenient_datetime(std::string_view text) {
  // Trimming first gives the Scanner the text without trailing white space that it relies on.
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return std::nullopt;
  auto instant = read_datetime(trimmed);
  if (!instant) return std::unexpected(std::string(instant.error()));
  return *instant;
}

std::expected<std::optional<Instant>, std::string> deserialize_optional_datetime(const strict::Value& value) {
  if (value.kind == strict::Value::Kind::null) return std::nullopt;
  if (value.kind != strict::Value::Kind::string) {
    return std::unexpected("invalid type: " + strict::describe(value) + ", expected a date-time text");
  }
  return parse_lenient_datetime(value.text);
}

Result<Instant> parse_stored_datetime(std::string_view text) {
  auto parsed = parse_lenient_datetime(text);
  if (!parsed) return fail(AppError::internal(std::move(parsed.error())));
  // Blank text is a success without a value for the lenient reader, but a stored date-time must be
  // there, so here it fails.
  if (!*parsed) return fail(AppError::internal("premature end of input"));
  return **parsed;
}

std::string format_rfc3339(Instant instant) {
  const std::uint32_t fraction = instant.nanoseconds;
  std::string text = date::format("%Y-%m-%dT%H:%M:%S", instant.seconds);
  if (fraction != 0) {
    // The fraction is written with 3, 6 or 9 digits and nothing between: 120000000 gives ".120",
    // 5000 gives ".000005" and 1500 gives ".000001500".
    if (fraction % 1000000 == 0) {
      text += fmt::format(".{:03}", fraction / 1000000);
    } else if (fraction % 1000 == 0) {
      text += fmt::format(".{:06}", fraction / 1000);
    } else {
      text += fmt::format(".{:09}", fraction);
    }
  }
  return text + "+00:00";
}

Json optional_rfc3339(const std::optional<Instant>& instant) {
  return instant ? Json(format_rfc3339(*instant)) : Json(nullptr);
}

}  // namespace tarvane
