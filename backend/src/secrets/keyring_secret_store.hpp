#pragma once
// The secret store over the credential vault: each key is one generic
// credential whose target name is "<key>.ro.tarvane-hub.admin", whose user
// name is the key and whose blob is the secret in UTF-16 little-endian.

#include <memory>

#include "secrets/credential_vault.hpp"
#include "secrets/secret_store.hpp"

namespace tarvane {

class KeyringSecretStore final : public SecretStore {
 public:
  // Over the desktop keyring.
  KeyringSecretStore();
  explicit KeyringSecretStore(std::shared_ptr<secrets::CredentialVault> vault);

  Status set(std::string_view key, std::string_view secret) override;
  Result<std::optional<std::string>> get(std::string_view key) override;
  Status remove(std::string_view key) override;

 private:
  std::shared_ptr<secrets::CredentialVault> vault_;
};

}  // namespace tarvane
