#pragma once
// The house rule on client copies: a command takes one copy of the
// connection's client after its argument checks and sends every request of
// it on that copy (or on clones of it), so a sign-out while it runs does not
// stop it; CommandTable::add_server_command takes that copy and hands it to
// the command's body. The two commands that show independent reads side by
// side, each standing or failing alone (a user's access and a library's two
// share halves), take a fresh copy before each read instead, so a sign-out
// between two reads fails only the later ones.

#include <utility>

#include "app/state.hpp"

namespace tarvane {

// `call(client)` on a copy taken now, or `notConnectedToServer`.
template <class Call>
auto on_fresh_client(AppState& state, Call call) -> decltype(call(std::declval<const api::ApiClient&>())) {
  auto client = active_client(state);
  if (!client) return fail(client);
  return call(*client);
}

}  // namespace tarvane
