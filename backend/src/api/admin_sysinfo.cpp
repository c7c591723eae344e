/*
 * Fetches the system information with one GET and maps the reply onto SysInfo: check_reply settles
 * the status first, and only a body that passes it is read through the field table of record().
 */
#include "api/admin_sysinfo.hpp"

#include "api/request.hpp"

namespace tarvane::api {

// The table is built on the first call and shared from then on; the language makes that first
// construction thread-safe.
const strict::Record<SysInfo>& SysInfo::record() {
  static const strict::Record<SysInfo> r{
      "SysInfo",
      {
          strict::optional_field("users_count", &SysInfo::users_count),
          strict::optional_field("active_users_count", &SysInfo::active_users_count),
          strict::optional_field("repos_count", &SysInfo::repos_count),
          strict::optional_field("total_files_count", &SysInfo::total_files_count),
          strict::optional_field("groups_count", &SysInfo::groups_count),
          strict::optional_field("total_storage", &SysInfo::total_storage),
          strict::optional_field("total_devices_count", &SysInfo::total_devices_count),
          strict::optional_field("current_connected_devices_count", &SysInfo::current_connected_devices_count),
          strict::optional_field("is_pro", &SysInfo::is_pro),
          strict::optional_field("with_license", &SysInfo::with_license),
          strict::optional_field("license_expiration", &SysInfo::license_expiration),
          strict::optional_field("license_maxusers", &SysInfo::license_maxusers),
          strict::optional_field("license_to", &SysInfo::license_to),
      }};
  return r;
}

Result<SysInfo> admin_sysinfo(const ApiClient& client) {
  auto body = check_reply(get(client, sysinfo_path), any_success_check);
  if (!body) return fail(body);
  // strict::read is called directly instead of a reply decoder, so that an HTML page gets no error
  // code of its own: whatever the reader rejects ends in the one conversion below.
  auto info = strict::read<SysInfo>(*body);
  if (!info) return fail(info.error().as_processing_error());
  return std::move(*info);
}

}  // namespace tarvane::api
