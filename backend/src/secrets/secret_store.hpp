#pragma once
// Secrets (sign-in tokens, the NAS password) kept in the credential store
// under a UUID key.

#include <optional>
#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane {

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual Status set(std::string_view key, std::string_view secret) = 0;
  virtual Result<std::optional<std::string>> get(std::string_view key) = 0;
  virtual Status remove(std::string_view key) = 0;
};

}  // namespace tarvane
