#pragma once
// The dashboard endpoints of the fake Seafile server: the system
// information (counts of the model's lists and its system figures), the
// four statistics series (one row per day from the start date to the end
// date, "datetime" with the server's offset) and the devices list (at most
// per_page rows, has_next_page from one extra row, current_page echoed,
// page 0 a 500), answering as current servers do.

#include <string>

#include "support/fake_seafile.hpp"

namespace tarvane::test {

struct DashboardServerOptions {
  // Without the events service every series is 404 "Events not enabled.".
  bool events_enabled = true;
  // An administrator role without the right to see the system's figures:
  // 403 "Permission denied." on the system information and the statistics.
  bool can_view_statistics = true;
  // Older servers send no "modified" in the file operations.
  bool sends_modified = true;
  // Some servers send a series' total_storage as a number with a fraction
  // (123456789.0).
  bool storage_with_fraction = false;
  // The server's offset in the rows' "datetime".
  std::string offset = "+01:00";
};

void serve_dashboard(FakeSeafile& server, DashboardServerOptions options = {});

// Devices, licence and figures for a server tab with something to show.
void seed_dashboard(SeafileModel& model);

}  // namespace tarvane::test
