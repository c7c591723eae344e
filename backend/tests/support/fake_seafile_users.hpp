#pragma once
// The account endpoints of the fake Seafile server, working on the model's
// users and answering as the real server does: a list page holds up to
// per_page + 1 rows, a quota is sent in megabytes of 10^6 bytes, 0 removes
// the individual quota and a negative one is refused, and the search refuses
// a blank query and pages its two lists of matches (ids, then names and
// contact addresses) as the server does, 20 a page when no page is asked for.

#include <string>

#include "support/fake_seafile.hpp"

namespace tarvane::test {

// Requests without "Authorization: Token <token>" get 401.
void serve_users(FakeSeafile& server, std::string token = "test-token");

}  // namespace tarvane::test
