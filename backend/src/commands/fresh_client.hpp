#pragma once
// A command that reads several sources one after another takes a fresh copy
// of the connection's client before each request, so that a sign-out
// between two requests fails only the later ones.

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
