#pragma once
// Long lists for the window's benchmark: each list a user can page, load or
// search through holds a given number of rows. It has no routes of its own;
// the users, groups and libraries areas serve it, paged as they always are.

#include <cstddef>

#include "support/fake_seafile.hpp"

namespace tarvane::test {

// The account that owns every scaled library: its access rows, and the
// libraries an offboarding of it hands over.
inline constexpr const char* list_scale_owner = "ledger.keeper@example.com";
// The crowd group's name: it has every scaled account as a member.
inline constexpr const char* list_scale_crowd = "Crowd";

// `rows` accounts ("Member 00001", to pick from), `rows` groups ("Team
// 00001"), the crowd group with every one of those accounts, and the owner
// with `rows` libraries ("Ledger 00001", which the libraries search finds
// `rows` times by "Ledger").
void seed_list_scale(SeafileModel& model, std::size_t rows);

}  // namespace tarvane::test
