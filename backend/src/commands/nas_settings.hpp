#pragma once
// The NAS connection's records as the interface sends and receives them;
// the row and the password are kept by app/nas_store.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "app/nas_store.hpp"
#include "app/state.hpp"
#include "core/json.hpp"

namespace tarvane {

// The `input` of save_nas_connection and test_nas_connection, not yet cleaned.
struct NasConnectionInputDto {
  std::string tailscale_host;
  std::uint16_t port = 0;
  std::string username;
  std::string remote_path;
  bool show_root_label = false;

  static std::expected<NasConnectionInputDto, std::string> from_json(const Json& value);
};

// {connection, hasPassword, connected}; the store is asked only when a row exists.
Result<Json> load_nas_status(AppState& state);

}  // namespace tarvane
