/*
 * Turns the server's figures, statistics series and device pages into the JSON the dashboard
 * shows, and stores the chosen range of days with the active profile. Small converters for single
 * rows feed the larger ones, and the command functions join an API call to its converter. An error
 * in the figures or devices fails the command, whereas each statistics series carries its own
 * error and leaves the other three intact. Only the stored range touches the database, so it works
 * on the application state instead of a client.
 */
#include "commands/dashboard.hpp"

#include "app/profile_store.hpp"
#include "core/datetime.hpp"

namespace tarvane {
namespace {

// Null means that the server gave no figure, which is kept apart from a real 0.
Json optional_count(const std::optional<std::uint64_t>& count) { return count ? Json(*count) : Json(nullptr); }

// One overload for each row type lets outcome_dto serve all four series. A new overload has to
// stand above that template: its name lookup doesn't reach later ones in this namespace.
Json point_dto(const api::StorageRow& row) {
  return Json{{"datetime", row.datetime}, {"totalStorage", row.total_storage}};
}

Json point_dto(const api::ActiveUsersRow& row) { return Json{{"datetime", row.datetime}, {"count", row.count}}; }

Json point_dto(const api::FileOpsRow& row) {
  return Json{{"datetime", row.datetime},
              {"added", row.added},
              {"visited", row.visited},
              {"deleted", row.deleted},
              {"modified", row.modified}};
}

Json point_dto(const api::TrafficRow& row) {
  return Json{{"datetime", row.datetime},     {"webUp", row.web_upload},       {"webDown", row.web_download},
              {"syncUp", row.sync_upload},    {"syncDown", row.sync_download}, {"linkUp", row.link_upload},
              {"linkDown", row.link_download}};
}

// A failed series carries its whole error, as a failed command would.
template <class Row>
Json outcome_dto(const Result<std::vector<Row>>& outcome) {
  // Both keys are written in either case, so a reader can test `error` first. A series that
  // succeeded without points has an empty array as `data`, and null is left for failure.
  Json out = Json::object();
  if (outcome) {
    out["data"] = Json::array();
    for (const Row& row : *outcome) out["data"].push_back(point_dto(row));
    write_command_error_field(out, "error", std::nullopt);
  } else {
    out["data"] = nullptr;
    write_command_error_field(out, "error", outcome.error().to_command_error());
  }
  return out;
}

Json device_dto(const api::Device& device) {
  return Json{{"deviceName", device.device_name},
              {"platform", device.platform},
              {"clientVersion", device.client_version},
              {"user", device.user},
              {"userName", device.user_name},
              {"lastAccessed", device.last_accessed ? Json(*device.last_accessed) : Json(nullptr)},
              {"lastLoginIp", device.last_login_ip},
              {"isDesktopClient", device.is_desktop_client}};
}

}  // namespace

Json overview_dto(const api::SysInfo& info) {
  return Json{{"usersCount", optional_count(info.users_count)},
              {"activeUsersCount", optional_count(info.active_users_count)},
              {"reposCount", optional_count(info.repos_count)},
              {"totalFilesCount", optional_count(info.total_files_count)},
              {"groupsCount", optional_count(info.groups_count)},
              {"totalStorage", optional_count(info.total_storage)},
              {"totalDevicesCount", optional_count(info.total_devices_count)},
              {"currentConnectedDevicesCount", optional_count(info.current_connected_devices_count)},
              {"isPro", info.is_pro},
              {"withLicense", info.with_license},
              {"licenseExpiration", info.license_expiration},
              {"licenseMaxusers", optional_count(info.license_maxusers)},
              {"licenseTo", info.license_to}};
}

// The four outcomes are converted independently: if traffic fails, its entry holds the error while
// storage, active users and file operations still carry their points.
Json series_dto(const api::StatisticsSeries& series) {
  return Json{{"storage", outcome_dto(series.storage)},
              {"activeUsers", outcome_dto(series.active_users)},
              {"fileOperations", outcome_dto(series.file_operations)},
              {"traffic", outcome_dto(series.traffic)}};
}

Json devices_page_dto(const api::DeviceEnvelope& envelope, std::uint32_t requested_page) {
  Json devices = Json::array();
  for (const api::Device& device : envelope.devices) devices.push_back(device_dto(device));
  // The fallback uses the page that was asked for, so a reply without paging data to page 3 is
  // shown as page 3 and ends the paging there.
  const PageInfo paging = envelope.page_info.value_or(PageInfo{.has_next_page = false, .current_page = requested_page});
  return Json{
      {"devices", std::move(devices)}, {"hasNextPage", paging.has_next_page}, {"currentPage", paging.current_page}};
}

// The window is computed only to see whether it exists and is then dropped; the days themselves go
// on to the command. A range of 30 comes back as 30, while 1,000,000 days, about 2,738 years,
// would reach back before year 1 and is refused.
Result<std::uint32_t> checked_stats_range(std::uint32_t range_days) {
  if (auto window = api::statistics_window(range_days, now_utc()); !window) return fail(window);
  return range_days;
}

Result<Json> dashboard_overview(const api::ApiClient& client) {
  return answer(api::admin_sysinfo(client), overview_dto);
}

// There is no failure branch here, because the fetch returns a set of outcomes and not one result.
// A caller has to look into each series to learn of an error.
Result<Json> dashboard_series(const api::ApiClient& client, std::uint32_t range_days) {
  return series_dto(api::admin_fetch_statistics(client, range_days));
}

Result<Json> set_profile_stats_range(AppState& state, std::uint32_t days) {
  // The session lock is released before the database lock is taken.
  auto profile_id = active_profile_id(state);
  if (!profile_id) return fail(profile_id);
  auto connection = state.db->lock();
  if (!connection) return fail(connection);
  // The store reports its own failure, which is passed on. Success has nothing to tell, so the
  // answer is null.
  if (auto stored = store_stats_range(**connection, *profile_id, days); !stored) return fail(stored);
  return Json(nullptr);
}

Result<Json> dashboard_devices(const api::ApiClient& client, std::uint32_t page) {
  auto envelope = api::admin_list_devices(client, page);
  if (!envelope) return fail(envelope);
  return devices_page_dto(*envelope, page);
}

// The argument descriptors follow the order of each function's parameters after the client or
// state. The range check is tied to `dashboard_series` alone. `set_profile_stats_range` uses plain
// `add`, as it needs the state and sends nothing to the server.
void register_dashboard_commands(CommandTable& table) {
  table.add_server_command("dashboard_overview", dashboard_overview);
  table.add_server_command("dashboard_series", dashboard_series,
                           arg::Checked{checked_stats_range, arg::Count{"rangeDays"}});
  table.add("set_profile_stats_range", set_profile_stats_range, arg::Count{"days"});
  table.add_server_command("dashboard_devices", dashboard_devices, arg::Count{"page"});
}

}  // namespace tarvane
