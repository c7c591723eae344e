/*
 * Fetches four statistics series (storage, active users, file operations and traffic) for a number
 * of days up to now. For each series the clock is read, a window of two time texts is made and put
 * into the query, and the reply is decoded strictly into rows. The row type supplies both the path
 * and the field table, so one template serves all four. The fetches are handed to run_together,
 * and their results are passed on without being checked against each other.
 */
#include "api/admin_statistics.hpp"

#include <date/date.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "api/request.hpp"
#include "core/encoding.hpp"
#include "core/task_runtime.hpp"

namespace tarvane::api {
namespace {

constexpr std::int64_t seconds_per_day = 86'400;
// Not used for the comparison with a double, because converting it would round it up to 2^64;
// past_largest_count states that bound openly.
constexpr std::uint64_t largest_count = std::numeric_limits<std::uint64_t>::max();
// 2^64: the first double that no longer fits.
constexpr double past_largest_count = 18446744073709551616.0;

std::string server_time(date::sys_seconds instant) { return date::format("%Y-%m-%d %H:%M:%S", instant); }

std::expected<std::uint64_t, std::string> storage_from_double(double value) {
  // The sign is tested before rounding, so -0.3 is refused instead of becoming 0. NaN and the
  // infinities are refused as well.
  if (!std::isfinite(value) || value < 0) {
    return std::unexpected(fmt::format("érvénytelen tárhelyérték: {}", value));
  }
  const double rounded = std::round(value);
  // Must stand before the cast, since converting a double that does not fit is undefined
  // behaviour. So 1.5 gives 2, while 1e30 gives the largest count.
  if (rounded >= past_largest_count) return largest_count;
  return static_cast<std::uint64_t>(rounded);
}

std::expected<std::uint64_t, std::string> storage_from_text(std::string_view text) {
  std::string_view digits = trim_white_space(text);
  if (digits.empty()) return std::unexpected("cannot parse integer from empty string");
  // One plus sign is allowed: "+12" gives 12. A lone "+" leaves nothing and fails the next test,
  // as do "++1", "-1" and "1.5".
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::unexpected("invalid digit found in string");
  }
  std::uint64_t value = 0;
  // Only digits are left by now, so range is the one way to fail. The text "18446744073709551616"
  // is refused here, whereas a floating value of that size is capped.
  if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc::result_out_of_range) {
    return std::unexpected("number too large to fit in target type");
  }
  return value;
}

}  // namespace

Result<StatisticsWindow> statistics_window(std::uint32_t days, Instant now) {
  const auto end = now.seconds;
  // Both sides in seconds since 1970: 4294967295 days still fit many times over.
  const auto start = end - std::chrono::seconds(static_cast<std::int64_t>(days) * seconds_per_day);
  const date::sys_seconds first_readable = date::sys_days(date::year{1} / 1 / 1);
  // A start of exactly 0001-01-01 00:00:00 still passes. The largest day count reaches back more
  // than eleven million years and is refused here, before any formatting.
  if (start < first_readable) return fail(ErrorCode::invalidRequestData, "rangeDays");
  return StatisticsWindow{server_time(start), server_time(end)};
}

std::string statistics_query_path(std::string_view path, const StatisticsWindow& window) {
  return fmt::format("{}?start={}&end={}", path, window.start, window.end);
}

// The form of the JSON value picks the reader. Unsigned whole numbers are returned as they are,
// because a detour through double would lose digits above 2^53. Negative ones do go through
// double, where the sign test refuses them with the value in the message.
std::expected<std::uint64_t, std::string> read_storage_figure(const strict::Value& value) {
  using Kind = strict::Value::Kind;
  switch (value.kind) {
    case Kind::unsigned_integer: return value.unsigned_integer;
    case Kind::negative_integer: return storage_from_double(static_cast<double>(value.negative_integer));
    case Kind::floating: return storage_from_double(value.floating);
    case Kind::string: return storage_from_text(value.text);
    default:
      return std::unexpected(strict::describe(value) +
                             " matches no form of a storage figure (a whole number, a number or a text of digits)");
  }
}

// total_storage has its own reader because the figure may come as a number or as text; both end as
// one unsigned count.
const strict::Record<StorageRow>& StorageRow::record() {
  static const strict::Record<StorageRow> r{
      "StorageRow",
      {
          strict::field("datetime", &StorageRow::datetime),
          strict::field("total_storage", &StorageRow::total_storage, read_storage_figure),
      }};
  return r;
}

// A row may lack its count but not its datetime.
const strict::Record<ActiveUsersRow>& ActiveUsersRow::record() {
  static const strict::Record<ActiveUsersRow> r{"ActiveUsersRow",
                                                {
                                                    strict::field("datetime", &ActiveUsersRow::datetime),
                                                    strict::optional_field("count", &ActiveUsersRow::count),
                                                }};
  return r;
}

const strict::Record<FileOpsRow>& FileOpsRow::record() {
  static const strict::Record<FileOpsRow> r{"FileOpsRow",
                                            {
                                                strict::optional_field("datetime", &FileOpsRow::datetime),
                                                strict::optional_field("added", &FileOpsRow::added),
                                                strict::optional_field("visited", &FileOpsRow::visited),
                                                strict::optional_field("deleted", &FileOpsRow::deleted),
                                                strict::optional_field("modified", &FileOpsRow::modified),
                                            }};
  return r;
}

// The JSON names contain hyphens and so cannot be member names; this table is the only link
// between the two.
const strict::Record<TrafficRow>& TrafficRow::record() {
  static const strict::Record<TrafficRow> r{
      "TrafficRow",
      {
          strict::optional_field("datetime", &TrafficRow::datetime),
          strict::optional_field("web-file-upload", &TrafficRow::web_upload),
          strict::optional_field("web-file-download", &TrafficRow::web_download),
          strict::optional_field("sync-file-upload", &TrafficRow::sync_upload),
          strict::optional_field("sync-file-download", &TrafficRow::sync_download),
          strict::optional_field("link-file-upload", &TrafficRow::link_upload),
          strict::optional_field("link-file-download", &TrafficRow::link_download),
      }};
  return r;
}

// The clock is read once per call, so the windows of series fetched together may differ slightly.
// A window that cannot be made ends the call before any request.
template <class Row>
Result<std::vector<Row>> fetch_statistics_series(const ApiClient& client, std::uint32_t days, const Clock& clock) {
  auto window = statistics_window(days, clock());
  if (!window) return fail(window);
  return decode_checked<std::vector<Row>>(get(client, statistics_query_path(Row::path, *window)), any_success_check);
}

// The template's body stands in this source file, so callers elsewhere need these instantiations;
// a new row type needs a line of its own.
template Result<std::vector<StorageRow>> fetch_statistics_series(const ApiClient&, std::uint32_t, const Clock&);
template Result<std::vector<ActiveUsersRow>> fetch_statistics_series(const ApiClient&, std::uint32_t, const Clock&);
template Result<std::vector<FileOpsRow>> fetch_statistics_series(const ApiClient&, std::uint32_t, const Clock&);
template Result<std::vector<TrafficRow>> fetch_statistics_series(const ApiClient&, std::uint32_t, const Clock&);

StatisticsSeries admin_fetch_statistics(const ApiClient& client, std::uint32_t days, const Clock& clock) {
  // The names on the left are bound by position, so they must keep the order of the calls. All
  // four calls share the client and the clock by reference.
  auto [storage, active_users, file_operations, traffic] =
      run_together([&] { return fetch_statistics_series<StorageRow>(client, days, clock); },
                   [&] { return fetch_statistics_series<ActiveUsersRow>(client, days, clock); },
                   [&] { return fetch_statistics_series<FileOpsRow>(client, days, clock); },
                   [&] { return fetch_statistics_series<TrafficRow>(client, days, clock); });
  return StatisticsSeries{std::move(storage), std::move(active_users), std::move(file_operations), std::move(traffic)};
}

}  // namespace tarvane::api
