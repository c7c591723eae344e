/*
 * Requests one page of the server's device list and decodes it into records. The call builds the
 * path, sends the GET and hands the outcome, failed or not, to decode_checked, which gets the
 * status rules with it. The field tables below tie the JSON keys to the members they fill.
 */
#include "api/admin_devices.hpp"

#include <fmt/format.h>

#include "api/request.hpp"

namespace tarvane::api {
namespace {

// A text that the server may send as null, read as the empty text.
std::expected<std::string, std::string> text_or_empty(const strict::Value& value) {
  // Null has to be caught before the kind test below, which would refuse it. Null gives "", a
  // string passes unchanged, and a number gives the error text.
  if (value.kind == strict::Value::Kind::null) return std::string();
  if (value.kind != strict::Value::Kind::string) {
    return std::unexpected("invalid type: " + strict::describe(value) + ", expected a string");
  }
  return value.text;
}

}  // namespace

// Page 3 gives "api/v2.1/admin/devices/?page=3&per_page=25".
std::string devices_page_path(std::uint32_t page) {
  return fmt::format("{}?page={}&per_page={}", devices_prefix, page, device_page_size);
}

// Built on the first call and shared by later ones; the language makes that first initialisation
// thread-safe.
const strict::Record<Device>& Device::record() {
  static const strict::Record<Device> r{
      "Device",
      {
          strict::optional_field("device_name", &Device::device_name),
          strict::optional_field("platform", &Device::platform),
          strict::optional_field("client_version", &Device::client_version),
          strict::optional_field("user", &Device::user),
          strict::optional_field("user_name", &Device::user_name),
          strict::optional_field("last_accessed", &Device::last_accessed),
          strict::optional_field("last_login_ip", &Device::last_login_ip, text_or_empty),
          strict::optional_field("is_desktop_client", &Device::is_desktop_client),
      }};
  return r;
}

const strict::Record<DeviceEnvelope>& DeviceEnvelope::record() {
  static const strict::Record<DeviceEnvelope> r{"DeviceEnvelope",
                                                {
                                                    strict::optional_field("devices", &DeviceEnvelope::devices),
                                                    strict::optional_field("page_info", &DeviceEnvelope::page_info),
                                                }};
  return r;
}

Result<DeviceEnvelope> admin_list_devices(const ApiClient& client, std::uint32_t page) {
  return decode_checked<DeviceEnvelope>(get(client, devices_page_path(page)), any_success_check);
}

}  // namespace tarvane::api
