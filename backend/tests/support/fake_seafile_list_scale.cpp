/*
 * Appends numbered accounts, groups and libraries to whatever the model already holds. Group ids
 * continue after the highest one present, and the first existing account owns the new groups, so
 * other seeding belongs before this. Zero-padded numbers make text order match number order up to
 * 99999.
 */
#include "support/fake_seafile_list_scale.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tarvane::test {
namespace {

using Model = SeafileModel;

// The format must hold exactly one size_t conversion; text beyond 63 characters would be cut.
std::string numbered(const char* format, std::size_t number) {
  char text[64];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// After every group seeded before, so the demonstration groups keep their ids.
std::int64_t next_group_id(const Model& model) {
  std::int64_t highest = 0;
  for (const Model::Group& group : model.groups) highest = std::max(highest, group.id);
  return highest + 1;
}

}  // namespace

void seed_list_scale(Model& model, std::size_t rows) {
  // Read before the push below, which would otherwise supply the first account of an empty model.
  const std::string admin = model.users.empty() ? list_scale_owner : model.users.front().email;
  model.users.push_back(Model::User{.email = list_scale_owner,
                                    .name = "Ledger Keeper",
                                    .password = "initial password",
                                    .contact_email = list_scale_owner});
  Model::Group crowd{.id = next_group_id(model), .name = list_scale_crowd, .owner = admin, .members = {admin}};
  for (std::size_t number = 1; number <= rows; ++number) {
    const std::string email = numbered("member.%05zu@example.com", number);
    model.users.push_back(Model::User{.email = email,
                                      .name = numbered("Member %05zu", number),
                                      .password = "initial password",
                                      .contact_email = email});
    crowd.members.push_back(email);
  }
  // If the highest id was 3, the crowd is group 4 and "Team 00001" is 5 + 1 - 1 = 5.
  const std::int64_t first_team = crowd.id + 1;
  model.groups.push_back(std::move(crowd));
  for (std::size_t number = 1; number <= rows; ++number) {
    model.groups.push_back(Model::Group{.id = first_team + static_cast<std::int64_t>(number) - 1,
                                        .name = numbered("Team %05zu", number),
                                        .owner = admin,
                                        .members = {admin}});
  }
  for (std::size_t number = 1; number <= rows; ++number) {
    Model::Library library;
    library.id = numbered("1157ab1e-0000-4000-8000-%012zu", number);
    library.name = numbered("Ledger %05zu", number);
    library.owner = list_scale_owner;
    // Sizes repeat every 97 rows and file counts every 89, so sorted lists contain ties and zeros;
    // row 97 has size 0.
    library.size = static_cast<std::int64_t>(number % 97) * 1'000'000;
    library.file_count = static_cast<std::int64_t>(number % 89);
    // Days run from 01 to 28: row 1 gets 02 and row 28 gets 01.
    library.last_modified = numbered("2025-03-%02zuT10:00:00+01:00", 1 + number % 28);
    model.libraries.push_back(std::move(library));
  }
}

}  // namespace tarvane::test
