/*
 * Adds a leaver's account to a model, along with what it owns or can reach: group memberships, a
 * library, a share and links. seed_offboarding only appends, so a second call on the same model
 * would duplicate the records.
 */
#include "support/fake_seafile_bulk.hpp"

#include <algorithm>

namespace tarvane::test {
namespace {

using Model = SeafileModel;

const std::string leaver_library = "6f1c0a52-41d3-4b7e-9a10-000000000031";

Model::Link link_of(std::string token, bool upload, std::string obj_name, std::string path) {
  Model::Link link;
  link.token = std::move(token);
  link.repo_id = leaver_library;
  link.upload = upload;
  link.obj_name = std::move(obj_name);
  link.path = std::move(path);
  // An upload link counts as a folder whatever its path; otherwise the trailing slash decides, so
  // "/handover/" is a folder and "/inventory.xlsx" a file.
  link.is_dir = upload || link.path.ends_with("/");
  link.creator_email = leaver_email;
  return link;
}

}  // namespace

void seed_offboarding(Model& model) {
  model.users.push_back(Model::User{.email = leaver_email,
                                    .name = "Erik Nagy",
                                    .password = "initial password",
                                    .contact_email = "erik.nagy@example.com"});
  // Groups 3 and 4 must already be in the model; a missing one is passed over silently.
  for (Model::Group& group : model.groups) {
    if (group.id == 3 || group.id == 4) group.members.push_back(leaver_email);
  }
  model.groups.push_back(Model::Group{5, "Logistics", leaver_email, {leaver_email, "anna.kovacs@example.com"}, {}});

  Model::Library library;
  library.id = leaver_library;
  library.name = "Erik's archive";
  library.owner = leaver_email;
  library.size = 120'000'000;
  library.file_count = 48;
  model.libraries.push_back(library);

  // The share refers to its library by id alone; that library is not added here.
  model.shares.push_back(Model::Share{"6f1c0a52-41d3-4b7e-9a10-000000000004", "user", leaver_email, "r"});

  model.links.push_back(link_of("e1a0000000000000000001", false, "handover", "/handover/"));
  model.links.push_back(link_of("e1a0000000000000000002", false, "inventory.xlsx", "/inventory.xlsx"));
  model.links.push_back(link_of("e1a0000000000000000003", true, "", "/incoming/"));
}

}  // namespace tarvane::test
