#pragma once
// The whole fake Seafile server as the end-to-end runs start it: every area's
// routes are served in every mode, as a real server serves them, so an area
// without data answers its empty lists; the options only seed the model and
// script the server's faults and timing.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_seafile.hpp"
#include "support/fake_seafile_account.hpp"
#include "support/fake_seafile_throttle.hpp"

namespace tarvane::test {

struct SeafileServerOptions {
  // The administrator who signs in; also an account of the model.
  std::optional<AdminAccount> account;
  // Accounts beside the administrator.
  std::vector<SeafileModel::User> users;
  // The demonstration libraries and their owners.
  bool libraries = false;
  // A Pro server (the only edition whose administrator browses libraries)
  // with folders and files in the demonstration libraries.
  bool contents = false;
  // Shares and links over the demonstration libraries.
  bool shares = false;
  // Devices, licence and figures for the server tab.
  bool dashboard = false;
  // A leaver to offboard, over the demonstration libraries and shares.
  bool offboarding = false;
  // Long lists (support/fake_seafile_list_scale.hpp): this many rows each; 0 for none.
  std::size_t list_scale = 0;
  // Every change (POST, PUT, DELETE) waits this long before it is answered.
  std::chrono::milliseconds change_delay{0};
  // Statistics series ("total-storage", "system-traffic"...) that answer 500.
  std::vector<std::string> failing_series;
  std::optional<ThrottleRule> throttle;
  // "<library id>:<user|group>": that share listing answers 500.
  std::vector<std::string> failing_share_reads;
  std::chrono::milliseconds latency{0};
  // Libraries of a large sharing map (with their people and groups); 0 for none.
  int share_scale = 0;
};

void serve_seafile(FakeSeafile& server, const SeafileServerOptions& options);

}  // namespace tarvane::test
