#pragma once
// What the shell is started with: the built-in configuration (config/), the
// embedded interface with its script hashes, and the token that marks the
// injected bridge's calls.

#include <string>

#include "core/app_error.hpp"
#include "shell/assets.hpp"

namespace tarvane::shell {

struct ShellContext {
  const AssetTables* assets = nullptr;
  std::string bridge_token;
};

Result<ShellContext> build_context();

}  // namespace tarvane::shell
