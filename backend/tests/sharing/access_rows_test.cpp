// The merge of a user's access paths: which row each library gets, the
// order of rows and paths, the strongest permission, and where each
// source's failure goes. Pure: the sources are written out by hand.

#include <gtest/gtest.h>

#include "app/commands.hpp"
#include "commands/access_rows.hpp"

namespace tarvane {
namespace {

using api::Share;
using api::ShareTarget;

// The helpers from here on build one source entry each, so that a test shows only the ids,
// permissions and names that matter to it.
api::Library owned(std::string id, std::string name = "Own") {
  return api::Library{.id = std::move(id), .name = std::move(name), .owner_name = "Me"};
}

// Pairs a library shared by the user with the outcome of looking up its shares, which may also be
// a failure.
AccessSources::Lookup shared(std::string id, Result<std::vector<Share>> shares, std::string name = "Shared") {
  return {api::RawBeSharedRepo{std::move(id), std::move(name), "Owner"}, std::move(shares)};
}

std::vector<Share> user_share(std::string email, std::string permission) {
  return {Share{ShareTarget::user(std::move(email)), SharePermission::from_text(permission)}};
}

api::GroupLibrary group_library(std::string id, std::string permission, std::string name = "Group lib") {
  return api::GroupLibrary{.repo_id = std::move(id),
                           .name = std::move(name),
                           .shared_by_name = "Sharer",
                           .permission = SharePermission::from_text(permission)};
}

// The group name follows from the id, so group 1 is called G1 in the expected output.
AccessSources::GroupLibraries group(std::int64_t id, Result<std::vector<api::GroupLibrary>> libraries,
                                    GroupRole role = GroupRole::member) {
  return {api::UserGroup{.id = id, .name = "G" + std::to_string(id), .role = role}, std::move(libraries)};
}

std::unexpected<AppError> failed(ErrorCode code) { return fail(code); }

// Rows as "id:path,path=strongest" for a compact comparison.
std::vector<std::string> rows_of(const UserAccess& access) {
  std::vector<std::string> out;
  // Kept in a variable because the loop refers to a part of it; looping over a temporary's member
  // could leave that reference dangling.
  const Json written = user_access_dto(access);
  for (const Json& row : written["libraries"]) {
    std::string text = row["repoId"].get<std::string>() + ":";
    for (const Json& path : row["paths"]) {
      const std::string kind = path["kind"];
      // A group path is written as g and the group's id, so "A:owned,g5/rw=owner" is a library
      // owned by the user and also reached through group 5 with rw.
      text += kind == "viaGroup" ? "g" + std::to_string(path["groupId"].get<std::int64_t>()) : kind;
      if (path.contains("permission"))
        text += "/" + (path["permission"].is_null() ? "null" : path["permission"].get<std::string>());
      text += ",";
    }
    // Removes the comma left behind by the last path.
    text.pop_back();
    const Json& strongest = row["strongest"];
    text += "=" + strongest["kind"].get<std::string>();
    if (strongest.contains("permission")) text += " " + strongest["permission"].get<std::string>();
    out.push_back(text);
  }
  return out;
}

// Owned libraries come first, then the looked-up shares, then the groups in turn. A library named
// again gets another path in its existing row: A stays first although group 5 names it last. Both
// paths of D through group 1 are kept, and ids differ by case, so "a" has a row of its own.
TEST(AccessRows, RowsFollowTheFirstSourceToNameEachLibrary) {
  AccessSources sources;
  sources.owned = std::vector{owned("A"), owned("B")};
  sources.beshared = std::vector<api::RawBeSharedRepo>{};
  sources.lookups = {shared("C", user_share("u@x", "r")), shared("B", user_share("u@x", "rw"))};
  sources.groups = std::vector<api::UserGroup>{};
  sources.group_libraries = {
      group(1, std::vector{group_library("D", "r"), group_library("C", "rw"), group_library("D", "admin")}),
      group(2, std::vector{group_library("E", "rw"), group_library("a", "r")}, GroupRole::owner),
      group(5, std::vector{group_library("E", "r"), group_library("A", "rw")}),
  };
  EXPECT_EQ(rows_of(build_access_rows("u@x", sources)),
            (std::vector<std::string>{"A:owned,g5/rw=owner", "B:owned,directShare/rw=owner",
                                      "C:directShare/r,g1/rw=exactly rw", "D:g1/r,g1/admin=exactly admin",
                                      "E:g2/rw,g5/r=exactly rw", "a:g2/r=exactly r"}));
}

// Later sources add paths but do not overwrite what the row already says, so neither "Renamed" nor
// "Other" appears. Comparing the dumped text makes the order of the keys count as well.
TEST(AccessRows, TheFirstNameAndOwnerOfALibraryAreKept) {
  AccessSources sources;
  sources.owned = std::vector{owned("A", "Mine")};
  sources.lookups = {shared("A", user_share("u@x", "r"), "Renamed")};
  sources.group_libraries = {group(1, std::vector{group_library("A", "r", "Other")}, GroupRole::owner)};
  const Json row = user_access_dto(build_access_rows("u@x", sources))["libraries"][0];
  EXPECT_EQ(row.dump(), Json::parse(R"({"repoId":"A","name":"Mine","ownerName":"Me","paths":[
    {"kind":"owned"},{"kind":"directShare","permission":"r"},
    {"kind":"viaGroup","groupId":1,"groupName":"G1","permission":"r","isGroupOwner":true}],
    "strongest":{"kind":"owner"}})")
                            .dump());
}

// An unreadable or unranked permission might be stronger than the known ones, so the best known
// one becomes a lower bound: cloud-edit beside rw gives at_least rw. With no known permission at
// all the result is unknown, and ownership outranks everything regardless of its place in the
// list.
TEST(AccessRows, StrongestRanksKnownCodesAndMarksUncertainty) {
  // No value stands for a direct share whose permission could not be determined.
  const auto direct = [](std::optional<std::string> p) {
    return AccessPath{.kind = AccessPath::Kind::direct_share,
                      .permission = p ? std::optional(SharePermission::from_text(*p)) : std::nullopt};
  };
  const auto via = [](std::string p) {
    return AccessPath{.kind = AccessPath::Kind::via_group, .permission = SharePermission::from_text(p)};
  };
  using K = StrongestPermission::Kind;
  const struct {
    std::vector<AccessPath> paths;
    StrongestPermission expected;
  } cases[] = {
      {{direct("r"), via("rw")}, {K::exactly, "rw"}},
      {{via("admin"), direct("r")}, {K::exactly, "admin"}},
      {{direct(std::nullopt), via("r")}, {K::at_least, "r"}},
      {{via("r"), direct(std::nullopt)}, {K::at_least, "r"}},
      {{via("cloud-edit"), via("rw")}, {K::at_least, "rw"}},
      {{via("RW")}, {K::unknown, ""}},
      {{direct(std::nullopt)}, {K::unknown, ""}},
      {{via("r"), AccessPath{.kind = AccessPath::Kind::owned}}, {K::owner, ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(strongest_of(c.paths), c.expected);
}

// A group's share is passed over and the first share for the user counts, so A gets rw and neither
// admin nor r. "U@x" differs in case and does not match, yet B keeps its direct share, with the
// permission left null.
TEST(AccessRows, LookupsMatchTheEmailByteForByte) {
  AccessSources sources;
  sources.lookups = {
      shared("A", std::vector{Share{ShareTarget::group(1), SharePermission::from_text("admin")},
                              Share{ShareTarget::user("u@x"), SharePermission::from_text("rw")},
                              Share{ShareTarget::user("u@x"), SharePermission::from_text("r")}}),
      shared("B", user_share("U@x", "rw")),
      shared("C", failed(ErrorCode::shareManagementNotPermitted)),
      shared("D", failed(ErrorCode::network)),
  };
  const UserAccess access = build_access_rows("u@x", sources);
  EXPECT_EQ(rows_of(access), (std::vector<std::string>{"A:directShare/rw=exactly rw", "B:directShare/null=unknown",
                                                       "C:directShare/null=unknown", "D:directShare/null=unknown"}));
  ASSERT_TRUE(access.permission_lookup_error);
  // Two lookups failed, and the error of the first, for C, is the one kept.
  EXPECT_EQ(access.permission_lookup_error->code, "shareManagementNotPermitted");
}

// Each source fails on its own: the errors of groups 1 and 3 are listed with their groups, while
// group 2 between them still supplies its library.
TEST(AccessRows, FailedSourcesLandInTheirFieldsAndTheRestStillCounts) {
  AccessSources sources;
  sources.owned = failed(ErrorCode::notConnectedToServer);
  sources.beshared = failed(ErrorCode::userNotFound);
  sources.groups = std::vector<api::UserGroup>{};
  sources.group_libraries = {group(1, failed(ErrorCode::groupNotFound)), group(2, std::vector{group_library("A", "r")}),
                             group(3, failed(ErrorCode::network))};
  const Json out = user_access_dto(build_access_rows("u@x", sources));
  EXPECT_EQ(out["libraries"].size(), 1u);
  EXPECT_EQ(out["ownedError"]["code"], "notConnectedToServer");
  EXPECT_TRUE(out["ownedError"]["detail"].is_null());
  EXPECT_EQ(out["besharedError"]["code"], "userNotFound");
  EXPECT_TRUE(out["groupsError"].is_null());
  EXPECT_TRUE(out["permissionLookupError"].is_null());
  ASSERT_EQ(out["groupErrors"].size(), 2u);
  const Json& first = out["groupErrors"][0];
  // The first 39 characters end just inside the error object, which pins the order of the keys
  // without fixing the error's own content.
  EXPECT_EQ(first.dump().substr(0, 39), R"({"groupId":1,"groupName":"G1","error":{)");
  EXPECT_EQ(first["error"]["code"], "groupNotFound");
  EXPECT_EQ(out["groupErrors"][1]["groupId"], 3);
  // The keys are gathered in the order they are written, so their order is checked along with
  // their names.
  std::vector<std::string> keys;
  for (const auto& [key, value] : out.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"libraries", "ownedError", "besharedError", "groupsError", "groupErrors",
                                            "permissionLookupError"}));
}

// Sources left at their defaults count as not reached, which is neither a failure nor a row, and
// each error field is still written out as null.
TEST(AccessRows, NothingReachedGivesNoRowsAndNoErrors) {
  AccessSources sources;
  const Json out = user_access_dto(build_access_rows("u@x", sources));
  EXPECT_EQ(out.dump(), R"({"libraries":[],"ownedError":null,"besharedError":null,"groupsError":null,"groupErrors":[],)"
                        R"("permissionLookupError":null})");
}

}  // namespace
}  // namespace tarvane
