#pragma once
// What an offboarding finds on the fake Seafile server: one account with
// everything a leaver leaves behind. It has no routes of its own; the
// users, groups, libraries and shares areas serve it.

#include "support/fake_seafile.hpp"

namespace tarvane::test {

// The leaver's login identifier; its capitals show that the link creators,
// which the server lists in lower case, still match.
inline constexpr const char* leaver_email = "Erik.Nagy@example.com";

// The leaver: in two groups and owner of a third, a library shared to him,
// a library he owns, two share links and an upload link he created. Needs
// the demonstration libraries (seed_libraries) in the model.
void seed_offboarding(SeafileModel& model);

}  // namespace tarvane::test
