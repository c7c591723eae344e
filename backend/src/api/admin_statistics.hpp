#pragma once
// The four statistics series of the administration API (total storage,
// active users, file operations, system traffic), each over a window of the
// last N days that ends now, read at once and each judged on its own.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "core/app_error.hpp"
#include "core/datetime.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

using Clock = std::function<Instant()>;

// The window's two ends in UTC as "%Y-%m-%d %H:%M:%S" (whole seconds, no
// zone suffix).
struct StatisticsWindow {
  std::string start;
  std::string end;
};

// The window of `days` days ending at `now`; `invalidRequestData` naming
// "rangeDays" when its start would lie before 0001-01-01, which the server
// cannot read.
Result<StatisticsWindow> statistics_window(std::uint32_t days, Instant now);
// "{path}?start={start}&end={end}" with the texts as they are: the blank is
// percent-encoded when the URL is resolved against the base URL.
std::string statistics_query_path(std::string_view path, const StatisticsWindow& window);

// The storage figure read leniently, as servers send it in three shapes: a
// whole number; any other number, rounded half away from zero (negative
// values fail, values past the 64-bit range saturate); a text of digits with
// an optional "+", white space around it allowed.
std::expected<std::uint64_t, std::string> read_storage_figure(const strict::Value& value);

struct StorageRow {
  static constexpr std::string_view path = "api/v2.1/admin/statistics/total-storage/";
  std::string datetime;
  std::uint64_t total_storage = 0;
  static const strict::Record<StorageRow>& record();
};

struct ActiveUsersRow {
  static constexpr std::string_view path = "api/v2.1/admin/statistics/active-users/";
  std::string datetime;
  std::uint64_t count = 0;
  static const strict::Record<ActiveUsersRow>& record();
};

// Older servers send no "modified"; every missing counter is 0.
struct FileOpsRow {
  static constexpr std::string_view path = "api/v2.1/admin/statistics/file-operations/";
  std::string datetime;
  std::uint64_t added = 0;
  std::uint64_t visited = 0;
  std::uint64_t deleted = 0;
  std::uint64_t modified = 0;
  static const strict::Record<FileOpsRow>& record();
};

struct TrafficRow {
  static constexpr std::string_view path = "api/v2.1/admin/statistics/system-traffic/";
  std::string datetime;
  std::uint64_t web_upload = 0;
  std::uint64_t web_download = 0;
  std::uint64_t sync_upload = 0;
  std::uint64_t sync_download = 0;
  std::uint64_t link_upload = 0;
  std::uint64_t link_download = 0;
  static const strict::Record<TrafficRow>& record();
};

// One series: the clock read once for this request, the rows in the
// server's order. Any 2xx is read as rows (an HTML page `responseNotJson`,
// any other body that does not read `unexpectedResponse`); 401 is
// `invalidCredentials`, any other status `unexpectedResponse`.
template <class Row>
Result<std::vector<Row>> fetch_statistics_series(const ApiClient& client, std::uint32_t days, const Clock& clock);

struct StatisticsSeries {
  Result<std::vector<StorageRow>> storage;
  Result<std::vector<ActiveUsersRow>> active_users;
  Result<std::vector<FileOpsRow>> file_operations;
  Result<std::vector<TrafficRow>> traffic;
};

// The four requests at once on one client, all awaited; each keeps its own
// outcome, so one failing series leaves the others intact.
StatisticsSeries admin_fetch_statistics(const ApiClient& client, std::uint32_t days, const Clock& clock = now_utc);

}  // namespace tarvane::api
