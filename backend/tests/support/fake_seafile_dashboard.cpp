/*
 * Answers the system information, the statistics series and the device list from the model and
 * from options fixed at registration. The series share one routine, which checks rights, events
 * and dates, then calls a row maker for each day and stamps the date on the row it returns. Row
 * values are worked out from the day's index within the range, so the same request on the same
 * model gives the same rows. A separate seeding function fills in the figures and devices.
 */
#include "support/fake_seafile_dashboard.hpp"

#include <date/date.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {
namespace {

using Json = nlohmann::json;
using Model = SeafileModel;

const std::string statistics_prefix = admin_api + "statistics/";

// The day of a "YYYY-MM-DD HH:MM:SS" parameter. Read with sscanf: GCC warns
// of a value it takes for unset inside date::parse's stream reader.
std::optional<date::sys_days> day_of(const httplib::Request& request, const std::string& name) {
  if (!request.has_param(name)) return std::nullopt;
  int year = 0;
  unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // All six fields must be read: a bare "2024-05-01" yields three and counts as no date, just like
  // an absent parameter.
  if (std::sscanf(request.get_param_value(name).c_str(), "%4d-%2u-%2u %2u:%2u:%2u", &year, &month, &day, &hour, &minute,
                  &second) != 6) {
    return std::nullopt;
  }
  const date::year_month_day date{date::year{year}, date::month{month}, date::day{day}};
  // Catches values that fit the pattern but do not exist, such as 2023-02-29. The time of day is
  // checked and then dropped, as rows are whole days.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return date::sys_days{date};
}

// One row per day from the start date to the end date, both included.
using RowMaker = std::function<Json(const Model& model, std::uint64_t day, std::uint64_t days)>;

// The handler keeps copies of the options and the row maker, because it runs long after this call
// has returned; the server is held by reference.
void serve_series(FakeSeafile& server, const DashboardServerOptions& options, const std::string& name, RowMaker row) {
  server.route("GET", literal(statistics_prefix + name + "/"),
               [&server, options, row](const httplib::Request& request, httplib::Response& response) {
                 // The order decides which refusal wins: a role without the right gets 403 even
                 // when events are off, and both come before the dates are judged.
                 if (!options.can_view_statistics) return refuse(response, 403, "Permission denied.");
                 if (!options.events_enabled) return refuse(response, 404, "Events not enabled.");
                 const auto start = day_of(request, "start");
                 const auto end = day_of(request, "end");
                 if (!start || !end || *end < *start) return refuse(response, 400, "start or end date invalid.");
                 // Both ends count: 1 May to 3 May is a difference of 2 and gives 3 rows, and a
                 // single day gives 1. The check above keeps the difference from being negative
                 // before it is made unsigned.
                 const auto days = static_cast<std::uint64_t>((*end - *start).count()) + 1;
                 Json rows = Json::array();
                 server.with_model([&](const Model& model) {
                   for (std::uint64_t day = 0; day < days; ++day) {
                     Json point = row(model, day, days);
                     const auto date = *start + date::days(static_cast<int>(day));
                     // Added here so that row makers deal only in indexes. The offset is appended
                     // as text and does not shift the day.
                     point["datetime"] = date::format("%Y-%m-%dT00:00:00", date) + options.offset;
                     rows.push_back(std::move(point));
                   }
                 });
                 answer(response, 200, rows);
               });
}

// Unset optional values are sent as null, with their keys present. The id is derived from the
// device name, so devices need distinct names to have distinct ids.
Json device_json(const Model::Device& device) {
  return {{"device_name", device.device_name},
          {"platform", device.platform},
          {"client_version", device.client_version},
          {"user", device.user},
          {"user_name", device.user_name},
          {"last_accessed", device.last_accessed ? Json(*device.last_accessed) : Json(nullptr)},
          {"last_login_ip", device.last_login_ip ? Json(*device.last_login_ip) : Json(nullptr)},
          {"is_desktop_client", device.is_desktop_client},
          {"device_id", device.device_name + "-id"}};
}

// The fallback covers only an absent parameter; one that is present must be numeric, as stoul
// throws otherwise.
std::uint32_t count_param(const httplib::Request& request, const std::string& name, std::uint32_t fallback) {
  return request.has_param(name) ? static_cast<std::uint32_t>(std::stoul(request.get_param_value(name))) : fallback;
}

}  // namespace

void serve_dashboard(FakeSeafile& server, DashboardServerOptions options) {
  server.route("GET", literal(admin_api + "sysinfo/"),
               [&server, options](const httplib::Request&, httplib::Response& response) {
                 if (!options.can_view_statistics) return refuse(response, 403, "Permission denied.");
                 server.with_model([&](const Model& model) {
                   // Only this count looks at is_active; users_count takes in inactive accounts as
                   // well.
                   const auto active =
                       std::count_if(model.users.begin(), model.users.end(), [](const auto& u) { return u.is_active; });
                   answer(response, 200,
                          {{"users_count", model.users.size()},
                           {"active_users_count", active},
                           {"repos_count", model.libraries.size()},
                           {"total_files_count", model.system.total_files_count},
                           {"groups_count", model.groups.size()},
                           {"org_count", 0},
                           {"multi_tenancy_enabled", false},
                           {"is_pro", model.system.is_pro},
                           {"with_license", model.system.with_license},
                           {"license_expiration", model.system.license_expiration},
                           {"license_mode", "life-time"},
                           {"license_maxusers", model.system.license_maxusers},
                           {"license_to", model.system.license_to},
                           {"total_storage", model.system.total_storage},
                           {"total_devices_count", model.devices.size()},
                           {"current_connected_devices_count", model.system.current_connected_devices_count}});
                 });
               });

  serve_series(server, options, "total-storage", [options](const Model& model, std::uint64_t day, std::uint64_t days) {
    // Growing towards today's figure by a two-hundredth of it a day.
    const std::uint64_t total = model.system.total_storage;
    // The last day has nothing behind it and shows the full total. With the seeded 256.4 billion
    // over 3 days, a step is 1.282 billion, so day 0 lags by 2.564 billion and shows 253.836
    // billion. The min keeps ranges longer than 201 days at zero, where the unsigned subtraction
    // would wrap.
    const std::uint64_t behind = std::min(total, (days - 1 - day) * (total / 200));
    const std::uint64_t value = total - behind;
    // The JSON library writes a double with a fraction even when it is whole, which is what sets
    // the two forms apart.
    return Json{{"total_storage", options.storage_with_fraction ? Json(static_cast<double>(value)) : Json(value)}};
  });
  serve_series(server, options, "active-users", [](const Model& model, std::uint64_t day, std::uint64_t) {
    // Runs 1, 6, 4, 2, 7, 5, 3 and repeats, capped so that it never exceeds the number of users in
    // the model.
    return Json{{"count", std::min<std::uint64_t>(model.users.size(), 1 + (day * 5) % 7)}};
  });
  serve_series(server, options, "file-operations", [options](const Model&, std::uint64_t day, std::uint64_t) {
    // Day 0 gives 10, 20 and 0, day 1 gives 17, 21 and 3; the different moduli keep the curves
    // from moving together.
    Json row{{"added", 10 + (day * 7) % 13}, {"visited", 20 + day % 9}, {"deleted", (day * 3) % 4}};
    // When switched off, the key is left out altogether, not sent as zero.
    if (options.sends_modified) row["modified"] = 4 + (day * 3) % 5;
    return row;
  });
  serve_series(server, options, "system-traffic", [](const Model&, std::uint64_t day, std::uint64_t) {
    const std::uint64_t mb = 1'000'000;
    // Each series cycles with its own period. Link uploads stay at zero, and link downloads
    // alternate between 0 and 1,000,000.
    return Json{{"web-file-upload", mb * (2 + day % 4)},
                {"web-file-download", mb * (5 + day % 3)},
                {"sync-file-upload", mb * (8 + day % 5)},
                {"sync-file-download", mb * (12 + day % 6)},
                {"link-file-upload", 0},
                {"link-file-download", mb * (day % 2)}};
  });

  server.route("GET", literal(admin_api + "devices/"),
               [&server](const httplib::Request& request, httplib::Response& response) {
                 const std::uint32_t page = count_param(request, "page", 1);
                 const std::uint32_t per_page = count_param(request, "per_page", 50);
                 if (page == 0) {
                   // The server computes a negative offset and fails.
                   response.status = 500;
                   response.set_content("<html><body><h1>Server Error (500)</h1></body></html>", "text/html");
                   return;
                 }
                 server.with_model([&](const Model& model) {
                   // Page 0 has already returned, so page - 1 cannot wrap, and the cast makes the
                   // product size_t. With 30 devices and 25 a page, page 2 starts at 25 and holds
                   // 5 rows; a start past the end gives an empty list.
                   const std::size_t first = static_cast<std::size_t>(page - 1) * per_page;
                   Json devices = Json::array();
                   // One row beyond the page tells whether another page follows.
                   for (std::size_t i = first; i < model.devices.size() && i < first + per_page; ++i) {
                     devices.push_back(device_json(model.devices[i]));
                   }
                   // Strictly greater, so a page that ends exactly on the last device reports no
                   // next page.
                   const bool has_next = model.devices.size() > first + per_page;
                   answer(response, 200,
                          {{"devices", devices}, {"page_info", {{"has_next_page", has_next}, {"current_page", page}}}});
                 });
               });
}

void seed_dashboard(Model& model) {
  // The system figures are replaced whole, while the devices below are appended: a second call
  // would add another 30.
  model.system = Model::System{.total_files_count = 48'213,
                               .total_storage = 256'400'000'000,
                               .current_connected_devices_count = 4,
                               .is_pro = true,
                               .with_license = true,
                               .license_to = "Head Office Ltd",
                               .license_expiration = "2027-12-31",
                               .license_maxusers = 500};
  const char* platforms[] = {"windows", "mac", "linux", "android", "ios"};
  // The index doubles as the day of May in last_accessed, so the count has to stay within 31.
  for (int i = 1; i <= 30; ++i) {
    // Remainders 0 to 2 pick windows, mac and linux in the list above, so this flag must follow
    // the order of that list.
    const bool desktop = i % 5 < 3;
    // The remainders leave gaps at fixed places: each fourth device has no user name, each seventh
    // no address, each ninth no last access. Device 28 lacks both name and address.
    model.devices.push_back(Model::Device{
        .device_name = "device-" + std::to_string(i),
        .platform = platforms[i % 5],
        .client_version = desktop ? "9.0." + std::to_string(i % 7) : "3.0." + std::to_string(i % 4),
        .user = "user" + std::to_string(i % 6) + "@example.org",
        .user_name = i % 4 == 0 ? "" : "User " + std::to_string(i % 6),
        .last_accessed = i % 9 == 0 ? std::nullopt
                                    : std::optional<std::string>("2024-05-" + std::string(i < 10 ? "0" : "") +
                                                                 std::to_string(i) + "T10:11:12+01:00"),
        .last_login_ip = i % 7 == 0 ? std::nullopt : std::optional<std::string>("10.0.0." + std::to_string(i)),
        .is_desktop_client = desktop});
  }
}

}  // namespace tarvane::test
