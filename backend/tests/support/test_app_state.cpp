/*
 * Provides the in-memory secret store and the temporary AppState that command tests run on. The
 * store's set, get and remove all pass through enter, which may hold them at the gate or fail
 * them, while the test steers from another thread under the same mutex. The AppState owns a
 * database in its own directory, which is deleted with it.
 */
#include "support/test_app_state.hpp"

#include <gtest/gtest.h>

#include <random>

#include "db/database.hpp"

namespace tarvane::testing {

// The caller must hold the lock, and holds it again on return. failure_ is read after the wait, so
// a failure set while a call is held still applies to it.
Status MemorySecretStore::enter(std::unique_lock<std::mutex>& lock) {
  ++waiting_;
  changed_.notify_all();
  // Waiting gives up the mutex only while the gate is closed, so other threads see waiting_ above
  // 0 only for calls held there.
  changed_.wait(lock, [&] { return !gate_closed_; });
  --waiting_;
  if (failure_) return fail(AppError::keyring(*failure_));
  return {};
}

Status MemorySecretStore::set(std::string_view key, std::string_view secret) {
  std::unique_lock lock(mutex_);
  if (auto entered = enter(lock); !entered) return entered;
  secrets_[std::string(key)] = secret;
  return {};
}

Result<std::optional<std::string>> MemorySecretStore::get(std::string_view key) {
  std::unique_lock lock(mutex_);
  if (auto entered = enter(lock); !entered) return fail(entered);
  auto found = secrets_.find(std::string(key));
  // A key that is not stored is a success without a value, not an error.
  if (found == secrets_.end()) return std::nullopt;
  return found->second;
}

Status MemorySecretStore::remove(std::string_view key) {
  std::unique_lock lock(mutex_);
  if (auto entered = enter(lock); !entered) return entered;
  secrets_.erase(std::string(key));
  return {};
}

// Like put, this skips the gate and the set failure, so a test can look inside while calls are
// held or failing.
std::optional<std::string> MemorySecretStore::stored(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = secrets_.find(key);
  if (found == secrets_.end()) return std::nullopt;
  return found->second;
}

void MemorySecretStore::put(const std::string& key, const std::string& secret) {
  std::lock_guard lock(mutex_);
  secrets_[key] = secret;
}

// Passing none lets calls succeed again.
void MemorySecretStore::fail_with(std::optional<std::string> text) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(text);
}

void MemorySecretStore::close_gate() {
  std::lock_guard lock(mutex_);
  gate_closed_ = true;
}

void MemorySecretStore::open_gate() {
  std::lock_guard lock(mutex_);
  gate_closed_ = false;
  changed_.notify_all();
}

// Returns false when the limit passes with no call held; a call already waiting makes it return at
// once.
bool MemorySecretStore::wait_for_caller(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return waiting_ > 0; });
}

TestAppState::~TestAppState() {
  // Dropped first so the database can close before its directory goes. The error code keeps a
  // failed removal from throwing out of the destructor.
  state.reset();
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

std::unique_ptr<TestAppState> make_test_app_state(std::shared_ptr<SecretStore> secrets) {
  auto test = std::make_unique<TestAppState>();
  std::random_device random;
  test->directory = std::filesystem::temp_directory_path() / ("tarvane-test-" + std::to_string(random()));
  std::filesystem::create_directories(test->directory);
  auto connection = db::open_database(test->directory / "tarvane-admin.db");
  // The test is marked failed, but the caller still gets an object, with a null state.
  if (!connection) {
    ADD_FAILURE() << connection.error().message();
    return test;
  }
  test->state = std::make_shared<AppState>(AppState{
      .db = std::make_shared<DatabaseLock>(std::move(*connection)),
      .secrets = std::move(secrets),
      .session = std::make_shared<SessionSlot<ActiveSession>>(),
      .nas = std::make_shared<SessionSlot<NasSession>>(),
      .bulk_lock = std::make_shared<BulkRunGuard>(),
  });
  return test;
}

}  // namespace tarvane::testing
