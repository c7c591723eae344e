#pragma once
// The server's own figures: the system information endpoint and its record.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/client.hpp"
#include "core/app_error.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

inline constexpr std::string_view sysinfo_path = "api/v2.1/admin/sysinfo/";

// Every key may be missing; a count that is missing or null stays absent
// (never 0), while a flag or text given as null fails the reply.
struct SysInfo {
  std::optional<std::uint64_t> users_count;
  std::optional<std::uint64_t> active_users_count;
  std::optional<std::uint64_t> repos_count;
  std::optional<std::uint64_t> total_files_count;
  std::optional<std::uint64_t> groups_count;
  std::optional<std::uint64_t> total_storage;
  std::optional<std::uint64_t> total_devices_count;
  std::optional<std::uint64_t> current_connected_devices_count;
  bool is_pro = false;
  bool with_license = false;
  std::string license_expiration;
  std::optional<std::uint64_t> license_maxusers;
  std::string license_to;
  static const strict::Record<SysInfo>& record();
};

// GET of the endpoint: any 2xx is read as SysInfo, and every body that does
// not read so (an HTML page and an empty body too) is `processingError`;
// 401 is `invalidCredentials`, any other status `unexpectedResponse`.
Result<SysInfo> admin_sysinfo(const ApiClient& client);

}  // namespace tarvane::api
