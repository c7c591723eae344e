#pragma once
// Date-times: server values are read leniently into UTC instants; the
// program writes RFC 3339 text in UTC.

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/json.hpp"
#include "core/strict_json.hpp"

namespace tarvane {

// An instant in UTC as whole seconds since 1970 and the nanoseconds within
// that second, so every year from 0001 to 9999 is held exactly (one count of
// nanoseconds would reach only from 1677 to 2262).
struct Instant {
  std::chrono::sys_seconds seconds{};
  // Below 1 000 000 000.
  std::uint32_t nanoseconds = 0;

  // A time point of the system clock, to the nanosecond.
  static Instant from(std::chrono::sys_time<std::chrono::nanoseconds> time);

  friend auto operator<=>(const Instant&, const Instant&) = default;
};

Instant now_utc();

// A date-time with a required zone ("Z", "UTC" or a signed offset), a "T",
// "t" or blank between date and time, white space allowed between its
// fields, converted to UTC. Blank text is no value. Fails with the fault's
// message ("input is out of range", "input contains invalid characters",
// "premature end of input", "trailing input").
std::expected<std::optional<Instant>, std::string> parse_lenient_datetime(std::string_view text);

// A date-time the program stored itself: one that does not read is
// internalError with the reader's message alone.
Result<Instant> parse_stored_datetime(std::string_view text);

// The reader of the date-time fields of server records: null and blank text
// are no value; any type other than a text fails.
std::expected<std::optional<Instant>, std::string> deserialize_optional_datetime(const strict::Value& value);

// "2024-05-01T10:20:30+00:00", with ".123", ".123456" or ".123456789" only
// when the fraction is not zero (the fewest digits that are exact).
std::string format_rfc3339(Instant instant);

// How a result carries a date-time that may be missing: its RFC 3339 text,
// or null.
Json optional_rfc3339(const std::optional<Instant>& instant);

}  // namespace tarvane
