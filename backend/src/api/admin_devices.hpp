#pragma once
// The server's list of client devices, one page of 25 at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "core/app_error.hpp"
#include "core/page_info.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

inline constexpr std::string_view devices_prefix = "api/v2.1/admin/devices/";
inline constexpr std::uint32_t device_page_size = 25;

// "api/v2.1/admin/devices/?page={page}&per_page=25"; page 0 is sent as 0.
std::string devices_page_path(std::uint32_t page);

// Texts as the server wrote them; "last_accessed" is not read as a date.
struct Device {
  std::string device_name;
  std::string platform;
  std::string client_version;
  std::string user;
  std::string user_name;
  std::optional<std::string> last_accessed;
  // The server keeps no address for some device tokens and sends null for
  // them: that reads as the empty text rather than failing the whole page.
  std::string last_login_ip;
  bool is_desktop_client = false;
  static const strict::Record<Device>& record();
};

struct DeviceEnvelope {
  std::vector<Device> devices;
  std::optional<PageInfo> page_info;
  static const strict::Record<DeviceEnvelope>& record();
};

// Any 2xx is read as DeviceEnvelope (an HTML page `responseNotJson`, any
// other body that does not read `unexpectedResponse`); 401 is
// `invalidCredentials`, any other status `unexpectedResponse`.
Result<DeviceEnvelope> admin_list_devices(const ApiClient& client, std::uint32_t page);

}  // namespace tarvane::api
