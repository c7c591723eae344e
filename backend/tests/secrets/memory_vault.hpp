/*
 * Credentials live in a map keyed by target name: write puts them there, and read and remove look
 * them up, so a test can inspect or plant entries directly. A failure code set by the test is
 * checked first in all three operations, leaves the map untouched and stays in force until the
 * test changes it.
 */
#pragma once
// An in-memory credential vault that keeps what it was given and can be told
// to fail an operation with a chosen platform error code.

#include <map>
#include <optional>

#include "secrets/credential_vault.hpp"

namespace tarvane::secrets::testing {

class MemoryVault final : public CredentialVault {
 public:
  struct Stored {
    std::string user_name;
    std::string target_alias;
    std::string comment;
    std::vector<std::uint8_t> blob;
  };

  std::optional<std::uint32_t> fail_with;
  // The transparent comparator lets find take a string_view without building a std::string first.
  std::map<std::string, Stored, std::less<>> credentials;

  VaultStatus write(const Credential& credential) override {
    if (fail_with) return std::unexpected(VaultError{*fail_with, {}});
    // Assigning through the index replaces an earlier credential with the same target name.
    credentials[credential.target_name] = {credential.user_name, credential.target_alias, credential.comment,
                                           credential.blob.bytes()};
    return {};
  }
  std::expected<WipedBytes, VaultError> read(std::string_view target_name) override {
    if (fail_with) return std::unexpected(VaultError{*fail_with, {}});
    const auto found = credentials.find(target_name);
    if (found == credentials.end()) return std::unexpected(VaultError{error_not_found, {}});
    return WipedBytes(found->second.blob);
  }
  VaultStatus remove(std::string_view target_name) override {
    if (fail_with) return std::unexpected(VaultError{*fail_with, {}});
    const auto found = credentials.find(target_name);
    if (found == credentials.end()) return std::unexpected(VaultError{error_not_found, {}});
    credentials.erase(found);
    return {};
  }
};

}  // namespace tarvane::secrets::testing
