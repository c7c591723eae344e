#pragma once
// The group endpoints of the fake Seafile server, working on the model's
// users, groups, libraries and group shares and answering as current
// servers do: the members list carries page_info and no total_count, and
// unknown accounts are 404s whose error_msg starts with "User ".

#include "support/fake_seafile.hpp"

namespace tarvane::test {

struct GroupsServerOptions {
  // Some server versions name the sharer of a group library `shared_by`
  // (an address) in place of `shared_by_name`.
  bool sharer_as_shared_by = false;
};

void serve_groups(FakeSeafile& server, GroupsServerOptions options = {});

}  // namespace tarvane::test
