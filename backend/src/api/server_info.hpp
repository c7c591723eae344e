#pragma once
// api2/server-info/: the server's version and feature names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/client.hpp"
#include "core/app_error.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {

struct ServerInfo {
  std::string version;
  // An absent key reads as no features.
  std::vector<std::string> features;

  static const strict::Record<ServerInfo>& record();
};

struct ServerVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;

  // "major.minor.patch" in decimal.
  std::string text() const;
};

// The oldest major version whose administration API this program speaks.
inline constexpr std::uint32_t minimum_major_version = 11;

// GET api2/server-info/ with the client's token: any 2xx is read as ServerInfo
// (processingError when it does not decode), 401 is invalidCredentials, other
// statuses unexpectedResponse.
Result<ServerInfo> fetch_server_info(const ApiClient& client);

// The leading run of digits and dots of the trimmed text, one to three parts;
// unparseableVersion carries the text as the server sent it, unsupportedServer
// a major version below the minimum.
Result<ServerVersion> parse_server_version(std::string_view version);

}  // namespace tarvane::api
