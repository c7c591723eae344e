/*
 * Reads the shared session slot: each function locks the session mutex, fails with
 * notConnectedToServer while the slot is empty, and otherwise returns copies, so a caller can go
 * on using the client after the lock is released.
 */
#include "app/state.hpp"

namespace tarvane {

Result<api::ApiClient> active_client(AppState& state) {
  std::lock_guard lock(state.session->mutex);
  if (!state.session->value) return fail(ErrorCode::notConnectedToServer);
  return state.session->value->client.clone();
}

Result<Uuid> active_profile_id(AppState& state) {
  std::lock_guard lock(state.session->mutex);
  if (!state.session->value) return fail(ErrorCode::notConnectedToServer);
  return state.session->value->profile_id;
}

Result<ConnectionCopy> active_connection(AppState& state) {
  std::lock_guard lock(state.session->mutex);
  if (!state.session->value) return fail(ErrorCode::notConnectedToServer);
  return ConnectionCopy{state.session->value->profile_id, state.session->value->client.clone()};
}

}  // namespace tarvane
