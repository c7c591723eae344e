#pragma once
// The connected server session and the live NAS session that the shared
// state holds.

#include <string>
#include <vector>

#include "api/client.hpp"

namespace tarvane {

// The fields of a connected session as the interface sees them.
struct ConnectedSession {
  std::string profile_id;
  std::string profile_name;
  std::string base_url;
  std::string username;
  std::string canonical_email;
  std::string server_version;
  std::string edition;
  std::vector<std::string> features;
};

struct ActiveSession {
  api::ApiClient client;
  std::string profile_id;
  ConnectedSession status;
};

// Filled by the NAS module when it signs in to the NAS.
struct NasSession {
  std::string base_url;
  std::string session_id;
  std::string file_station_path;
};

}  // namespace tarvane
