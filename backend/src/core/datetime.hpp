#pragma once
// Date-times: server values are read leniently into UTC instants; the
// program writes RFC 3339 text in UTC.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/json.hpp"
#include "core/strict_json.hpp"

namespace tarvane {

using Instant = std::chrono::sys_time<std::chrono::nanoseconds>;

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
