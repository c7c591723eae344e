#pragma once
// The dashboard commands: the server's figures, its four statistics series
// over a range of days, the range remembered with the connected profile, and
// the pages of its devices.

#include <cstdint>

#include "api/admin_devices.hpp"
#include "api/admin_statistics.hpp"
#include "api/admin_sysinfo.hpp"
#include "app/commands.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// The figures under their camelCase keys, in the record's order; an absent
// count is null.
Json overview_dto(const api::SysInfo& info);
// {storage, activeUsers, fileOperations, traffic}, each {data, error}: the
// points, or null and the failure's {code, message, detail}.
Json series_dto(const api::StatisticsSeries& series);
// {devices, hasNextPage, currentPage}; without a paging block the page is
// the one asked for and there is no next one.
Json devices_page_dto(const api::DeviceEnvelope& envelope, std::uint32_t requested_page);

// The range of days when its window starts in year 1 or later; else
// `invalidRequestData` ("rangeDays"), before anything is sent.
Result<std::uint32_t> checked_stats_range(std::uint32_t range_days);

Result<Json> dashboard_overview(const api::ApiClient& client);
Result<Json> dashboard_series(const api::ApiClient& client, std::uint32_t range_days);
// Stores any value as given; the connected profile's row gone is
// `profileNotFound` with its id.
Result<Json> set_profile_stats_range(AppState& state, std::uint32_t days);
Result<Json> dashboard_devices(const api::ApiClient& client, std::uint32_t page);

void register_dashboard_commands(CommandTable& table);

}  // namespace tarvane
