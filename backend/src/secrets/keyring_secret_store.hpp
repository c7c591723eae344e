#pragma once
// The secret store over the desktop keyring.

#include "secrets/secret_store.hpp"

namespace tarvane {

class KeyringSecretStore final : public SecretStore {
 public:
  Status set(std::string_view key, std::string_view secret) override;
  Result<std::optional<std::string>> get(std::string_view key) override;
  Status remove(std::string_view key) override;
};

}  // namespace tarvane
