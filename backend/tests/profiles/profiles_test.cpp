#include <gtest/gtest.h>

#include "commands/profiles.hpp"
#include "commands/session.hpp"
#include "support/test_app_state.hpp"

namespace tarvane {
namespace {

using testing::MemorySecretStore;

class Profiles : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_shared<MemorySecretStore>();
    test = testing::make_test_app_state(store);
    ASSERT_TRUE(test->state);
  }

  AppState& state() { return *test->state; }

  Json create(const std::string& name, const std::string& address = "files.example.org",
              const std::string& user = "admin@example.org", std::optional<std::uint64_t> capacity = {}) {
    auto created = create_profile(state(), ProfileInput{name, address, user, capacity});
    EXPECT_TRUE(created) << name << ": " << created.error().message();
    return created ? *created : Json();
  }

  void run_sql(const std::string& sql) {
    auto connection = state().db->lock();
    ASSERT_TRUE(connection);
    ASSERT_TRUE((*connection)->execute(sql));
  }

  void connect_to(const std::string& id) {
    state().session->value = ActiveSession{.client = {.base_url = "https://files.example.org/", .token = "t"},
                                           .server = {},
                                           .profile_id = *Uuid::parse(id)};
  }

  bool connected_to(const std::string& id) {
    return state().session->value && state().session->value->profile_id.text() == id;
  }

  std::shared_ptr<MemorySecretStore> store;
  std::unique_ptr<testing::TestAppState> test;
};

TEST_F(Profiles, CreateStoresTheCanonicalFormAndListsByNameWithoutCase) {
  EXPECT_EQ(*list_profiles(state()), Json::array());
  const Json beta = create("beta", " FILES.example.org:443 ", " admin@example.org ", 0);
  EXPECT_EQ(beta.dump(), Json({{"id", beta["id"]},
                               {"name", "beta"},
                               {"baseUrl", "https://files.example.org/"},
                               {"username", "admin@example.org"},
                               {"lastConnectedAt", nullptr},
                               {"diskCapacityBytes", nullptr},
                               {"statsRangeDays", 30}})
                             .dump());
  EXPECT_TRUE(Uuid::parse(beta["id"].get<std::string>()));
  EXPECT_EQ(beta["id"].get<std::string>().size(), 36u);
  create("Alpha", "other.example.org", "admin", 500);
  create("ALPHA", "third.example.org");

  const Json listed = *list_profiles(state());
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0]["name"], "Alpha");
  EXPECT_EQ(listed[0]["diskCapacityBytes"], 500);
  EXPECT_EQ(listed[1]["name"], "ALPHA");
  EXPECT_EQ(listed[2]["name"], "beta");
}

TEST_F(Profiles, BrokenUniquenessIsDuplicateProfile) {
  create("Main");
  const std::pair<ProfileInput, const char*> clashes[] = {
      {ProfileInput{"Main", "other.example.org", "admin", {}}, "same name"},
      {ProfileInput{"Other", "https://FILES.example.org:443/", "admin@example.org", {}}, "same endpoint respelled"},
  };
  for (const auto& [input, why] : clashes) {
    auto created = create_profile(state(), input);
    ASSERT_FALSE(created) << why;
    EXPECT_EQ(created.error().code(), "duplicateProfile") << why;
  }
  // A user name differing in case is another account.
  create("Other", "files.example.org", "Admin@example.org");
}

TEST_F(Profiles, HandEditedRowsReadLenientlyButBadTimesHideTheList) {
  const std::string a = create("A")["id"];
  const std::string b = create("B", "b.example.org")["id"];
  const std::string c = create("C", "c.example.org")["id"];
  run_sql("UPDATE profiles SET stats_range_days = 14, disk_capacity_bytes = -5 WHERE id = '" + a + "'");
  run_sql("UPDATE profiles SET stats_range_days = 90, disk_capacity_bytes = 0 WHERE id = '" + b + "'");
  run_sql("UPDATE profiles SET stats_range_days = 7, last_connected_at = '2024-05-01t10:20:30.5+02:00' WHERE id = '" +
          c + "'");
  const Json listed = *list_profiles(state());
  EXPECT_EQ(listed[0]["statsRangeDays"], 30);
  EXPECT_EQ(listed[0]["diskCapacityBytes"], nullptr);
  EXPECT_EQ(listed[1]["statsRangeDays"], 90);
  EXPECT_EQ(listed[1]["diskCapacityBytes"], 0);
  EXPECT_EQ(listed[2]["statsRangeDays"], 7);
  EXPECT_EQ(listed[2]["lastConnectedAt"], "2024-05-01T08:20:30.500+00:00");

  run_sql("UPDATE profiles SET created_at = 'yesterday' WHERE id = '" + b + "'");
  auto broken = list_profiles(state());
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().code(), "internalError");
}

TEST_F(Profiles, EditingKeepsTokenAndSessionUnlessTheEndpointChanges) {
  const std::string id = create("Main", "files.example.org", "admin@example.org")["id"];
  store->put(id, "token");
  connect_to(id);

  auto renamed =
      update_profile(state(), id, ProfileInput{"Renamed", "https://files.example.org", "admin@example.org", 7});
  ASSERT_TRUE(renamed) << renamed.error().message();
  EXPECT_EQ((*renamed)["name"], "Renamed");
  EXPECT_EQ((*renamed)["diskCapacityBytes"], 7);
  EXPECT_EQ(store->stored(id), "token");
  EXPECT_TRUE(connected_to(id));

  auto recased = update_profile(state(), id, ProfileInput{"Renamed", "files.example.org", "Admin@example.org", {}});
  ASSERT_TRUE(recased) << recased.error().message();
  EXPECT_EQ(store->stored(id), std::nullopt);
  EXPECT_FALSE(state().session->value);
}

TEST_F(Profiles, EndpointChangeOfAnotherProfileLeavesTheLiveSession) {
  const std::string live = create("Live")["id"];
  const std::string other = create("Other", "other.example.org")["id"];
  store->put(live, "live-token");
  store->put(other, "other-token");
  connect_to(live);
  ASSERT_TRUE(update_profile(state(), other, ProfileInput{"Other", "moved.example.org", "admin@example.org", {}}));
  EXPECT_EQ(store->stored(other), std::nullopt);
  EXPECT_EQ(store->stored(live), "live-token");
  EXPECT_TRUE(connected_to(live));
}

TEST_F(Profiles, FailedEditsAndTheirLeftovers) {
  const std::string id = create("Main")["id"];
  create("Taken", "taken.example.org");
  store->put(id, "token");
  connect_to(id);

  // The token goes before the UPDATE, so a refused endpoint change has
  // already ended the session.
  auto clash = update_profile(state(), id, ProfileInput{"Taken", "elsewhere.example.org", "admin", {}});
  ASSERT_FALSE(clash);
  EXPECT_EQ(clash.error().code(), "duplicateProfile");
  EXPECT_EQ(store->stored(id), std::nullopt);
  EXPECT_FALSE(state().session->value);
  EXPECT_EQ((*list_profiles(state()))[0]["baseUrl"], "https://files.example.org/");

  store->put(id, "token");
  connect_to(id);
  store->fail_with("collection is locked");
  auto refused = update_profile(state(), id, ProfileInput{"Main", "elsewhere.example.org", "admin", {}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "keyringError");
  EXPECT_EQ(refused.error().detail(), "collection is locked");
  EXPECT_TRUE(connected_to(id));
  store->fail_with(std::nullopt);

  const std::string missing = "00000000-0000-4000-8000-000000000001";
  auto absent = update_profile(state(), missing, ProfileInput{"X", "x.example.org", "x", {}});
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error().code(), "profileNotFound");
  EXPECT_EQ(absent.error().detail(), missing);

  auto not_an_id = update_profile(state(), "nope", ProfileInput{"X", "x.example.org", "x", {}});
  ASSERT_FALSE(not_an_id);
  EXPECT_EQ(not_an_id.error().code(), "internalError");
}

TEST_F(Profiles, DeleteEndsTheSessionThenRemovesTokenAndRow) {
  const std::string id = create("Main")["id"];
  store->put(id, "token");
  connect_to(id);
  store->fail_with("no keyring");
  auto refused = delete_profile(state(), id);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "keyringError");
  EXPECT_FALSE(state().session->value);
  EXPECT_EQ(list_profiles(state())->size(), 1u);

  store->fail_with(std::nullopt);
  ASSERT_TRUE(
      delete_profile(state(), id.substr(0, 8) + id.substr(9, 4) + id.substr(14, 4) + id.substr(19, 4) + id.substr(24)));
  EXPECT_EQ(store->stored(id), std::nullopt);
  EXPECT_EQ(*list_profiles(state()), Json::array());

  const std::string missing = "00000000-0000-4000-8000-000000000002";
  store->put(missing, "orphan");
  auto absent = delete_profile(state(), missing);
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error().code(), "profileNotFound");
  EXPECT_EQ(store->stored(missing), std::nullopt);
}

}  // namespace
}  // namespace tarvane
