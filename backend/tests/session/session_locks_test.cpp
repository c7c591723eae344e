// Who waits for whom: the session lock is held across connect's credential
// store read, and never across authenticate's sign-in request.

#include <gtest/gtest.h>

#include <future>

#include "commands/profiles.hpp"
#include "commands/session.hpp"
#include "support/silent_server.hpp"
#include "support/test_app_state.hpp"

namespace tarvane {
namespace {

using namespace std::chrono_literals;
using testing::MemorySecretStore;

// Commands run on threads of their own against one app state, and the tests tell from which
// futures are ready who holds a lock.
class SessionLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_shared<MemorySecretStore>();
    test = testing::make_test_app_state(store);
    ASSERT_TRUE(test->state);
  }

  // Uses EXPECT because the ASSERT macros return without a value and so work only in void
  // functions.
  std::string add_profile(const std::string& address) {
    auto created = create_profile(*test->state, ProfileInput{"Hanging", address, "admin@example.org", {}});
    EXPECT_TRUE(created) << created.error().message();
    return (*created)["id"].get<std::string>();
  }

  AppState& state() { return *test->state; }

  std::shared_ptr<MemorySecretStore> store;
  std::unique_ptr<testing::TestAppState> test;
};

// Waits without taking the result, so the same future can be asked again; a limit of 0ms only
// looks.
template <class T>
bool finishes_within(std::future<T>& future, std::chrono::milliseconds limit) {
  return future.wait_for(limit) == std::future_status::ready;
}

TEST_F(SessionLocks, CommandsNeedingTheSessionWaitWhileConnectWaitsForTheStore) {
  testing::SilentServer server;
  const std::string id = add_profile(server.base_url());
  store->put(id, "stored-token");
  // With the gate closed the store read blocks, which holds connect at a known point until the
  // test lets it go on.
  store->close_gate();

  auto connecting = std::async(std::launch::async, [&] { return connect(state(), id); });
  // Once the store has a caller, connect already holds the session lock. Starting the other
  // commands earlier would leave open who gets it first.
  ASSERT_TRUE(store->wait_for_caller(5s));
  auto client = std::async(std::launch::async, [&] { return active_client(state()); });
  auto disconnecting = std::async(std::launch::async, [&] { disconnect(state()); });
  auto profiles = std::async(std::launch::async, [&] { return list_profiles(state()); });

  // The database lock is not held across the store read: profiles still list.
  ASSERT_TRUE(finishes_within(profiles, 2s));
  EXPECT_TRUE(profiles.get());
  // The 300ms give a command that wrongly did not wait time to finish; by then disconnect has had
  // the same chance, so a look suffices.
  EXPECT_FALSE(finishes_within(client, 300ms));
  EXPECT_FALSE(finishes_within(disconnecting, 0ms));

  // Fail the read so that connect ends without asking the silent server.
  store->fail_with("locked collection");
  store->open_gate();
  auto connected = connecting.get();
  ASSERT_FALSE(connected);
  EXPECT_EQ(connected.error().code(), "keyringError");
  ASSERT_TRUE(finishes_within(client, 2s));
  // The waiting command now gets the lock, and finds no session because connect failed.
  EXPECT_EQ(client.get().error().code(), "notConnectedToServer");
  ASSERT_TRUE(finishes_within(disconnecting, 2s));
}

TEST_F(SessionLocks, SignInRequestHoldsNoLockAndTimesOut) {
  testing::SilentServer server;
  const std::string id = add_profile(server.base_url());

  const auto started = std::chrono::steady_clock::now();
  auto signing_in =
      std::async(std::launch::async, [&] { return authenticate(state(), id, "secret", std::nullopt, 1500ms); });
  // Gives the sign-in time to reach the silent server, well within its limit of 1500ms.
  std::this_thread::sleep_for(200ms);

  auto disconnecting = std::async(std::launch::async, [&] { disconnect(state()); });
  auto client = std::async(std::launch::async, [&] { return active_client(state()); });
  auto edited = std::async(std::launch::async, [&] {
    return update_profile(state(), id, ProfileInput{"Renamed", server.base_url(), "admin@example.org", {}});
  });
  EXPECT_TRUE(finishes_within(disconnecting, 500ms));
  EXPECT_TRUE(finishes_within(client, 500ms));
  ASSERT_TRUE(finishes_within(edited, 500ms));
  EXPECT_TRUE(edited.get());
  // The sign-in is still pending, so the three commands above finished during its request and not
  // after it.
  EXPECT_FALSE(finishes_within(signing_in, 0ms));

  auto signed_in = signing_in.get();
  ASSERT_FALSE(signed_in);
  EXPECT_EQ(signed_in.error().code(), "network");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  // A request that timed out brought no token, so there is nothing to store.
  EXPECT_EQ(store->stored(id), std::nullopt);
}

}  // namespace
}  // namespace tarvane
