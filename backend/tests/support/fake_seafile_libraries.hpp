#pragma once
// The library endpoints of the fake Seafile server, working on the model's
// libraries, library trash, users, groups and shares and answering as
// current servers do:
// - a list page holds at most per_page rows, and the system library and
//   sub-folder libraries are dropped after paging, so a page can be short or
//   empty while has_next_page is true;
// - the name search is a case-sensitive substring; the owner search matches
//   the owner's account id exactly and its reply carries `name` "";
// - a transfer looks the new owner up as an account id (a group owner
//   "<id>@seafile_group" too), so anything else is 404 "User … not found.";
// - PUT answers the whole record; DELETE of the system library is 400, of an
//   unknown id 200; restoring an unknown id is 404, purging one 200;
// - a trashed group library carries the number before "@" as owner_name.

#include "support/fake_seafile.hpp"

namespace tarvane::test {

void serve_libraries(FakeSeafile& server);

// A demonstration server for end-to-end runs: owners (accounts and a group),
// libraries over two pages of 25 (group-owned, encrypted, read-only, the
// system library) and a trash of three, added to what the model holds.
void seed_libraries(SeafileModel& model);

}  // namespace tarvane::test
