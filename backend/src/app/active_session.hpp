#pragma once
// The connected server session and the live NAS session that the shared
// state holds.

#include <cstdint>
#include <set>
#include <string>

#include "api/client.hpp"
#include "api/nas_client.hpp"
#include "core/uuid.hpp"

namespace tarvane {

// What the connect checks learnt about the server.
struct ServerCapabilities {
  // Exact, case-sensitive names; ordered by their bytes.
  std::set<std::string> features;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;
  bool is_pro = false;
};

// The one connected server session. It keeps no copy of the profile's texts:
// those go to the interface only, so editing a profile's name never leaves a
// stale copy here.
struct ActiveSession {
  api::ApiClient client;
  ServerCapabilities server;
  Uuid profile_id;
};

// The live NAS session, filled by the NAS module when it signs in.
using NasSession = api::NasSession;

}  // namespace tarvane
