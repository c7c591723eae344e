#pragma once
// The state shared by every command for the life of the process.

#include <memory>
#include <mutex>
#include <optional>

#include "app/active_session.hpp"
#include "core/app_error.hpp"
#include "core/poisonable_mutex.hpp"
#include "core/sleeper.hpp"
#include "core/uuid.hpp"
#include "db/connection.hpp"
#include "secrets/secret_store.hpp"

namespace tarvane {

// A slot that at most one command changes at a time. Commands run on their
// own threads, so a holder may keep it across requests without starving others.
template <class T>
struct SessionSlot {
  std::mutex mutex;
  std::optional<T> value;
};

// Taken only by a try: a second bulk run fails at once instead of waiting.
class BulkRunGuard {
 public:
  std::optional<std::unique_lock<std::mutex>> try_acquire() {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return std::nullopt;
    return lock;
  }

 private:
  std::mutex mutex_;
};

using DatabaseLock = PoisonableMutex<db::Connection>;

struct AppState {
  std::shared_ptr<DatabaseLock> db;
  std::shared_ptr<SecretStore> secrets;
  std::shared_ptr<SessionSlot<ActiveSession>> session;
  std::shared_ptr<SessionSlot<NasSession>> nas;
  std::shared_ptr<BulkRunGuard> bulk_lock;
  // The pauses of waiting loops (NAS re-login, move polling).
  Sleeper sleep = sleep_for_real;
};

// A copy of the connected server's client, or notConnectedToServer. The
// session lock is held only for the copy.
Result<api::ApiClient> active_client(AppState& state);

// The connected session's profile id, read under the session lock.
Result<Uuid> active_profile_id(AppState& state);

// The connected session's profile id and a copy of its client, both taken
// under one hold of the session lock, so they belong to the same session.
struct ConnectionCopy {
  Uuid profile_id;
  api::ApiClient client;
};
Result<ConnectionCopy> active_connection(AppState& state);

}  // namespace tarvane
