#pragma once
// An AppState for command tests: a real, migrated SQLite file in a fresh
// temporary directory and a secret store of the test's choosing.

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/state.hpp"
#include "secrets/secret_store.hpp"

namespace tarvane::testing {

// Secrets kept in memory. A test may make every call fail, or hold calls at
// a gate until it opens it, to see who waits for the credential store.
class MemorySecretStore final : public SecretStore {
 public:
  Status set(std::string_view key, std::string_view secret) override;
  Result<std::optional<std::string>> get(std::string_view key) override;
  Status remove(std::string_view key) override;

  std::optional<std::string> stored(const std::string& key) const;
  void put(const std::string& key, const std::string& secret);
  // Every later call fails with keyringError and this text.
  void fail_with(std::optional<std::string> text);
  // Calls wait at the gate until it opens; `wait_for_caller` returns once one
  // has arrived there.
  void close_gate();
  void open_gate();
  bool wait_for_caller(std::chrono::milliseconds limit);

 private:
  Status enter(std::unique_lock<std::mutex>& lock);
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> secrets_;
  std::optional<std::string> failure_;
  bool gate_closed_ = false;
  int waiting_ = 0;
};

struct TestAppState {
  std::filesystem::path directory;
  std::shared_ptr<AppState> state;
  ~TestAppState();
};

// A migrated database in a new temporary directory and the given store.
std::unique_ptr<TestAppState> make_test_app_state(std::shared_ptr<SecretStore> secrets);

}  // namespace tarvane::testing
