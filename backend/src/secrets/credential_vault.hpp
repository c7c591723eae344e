#pragma once
// The credential vault: generic credentials (persisted for the user, for good)
// written, read and deleted by target name, failing with the platform's
// numeric error codes and, where the platform has them, its own words.
// Secrets live in the vault only; nothing here logs them.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvane::secrets {

// The error codes the vault reports, as the credential store numbers them.
inline constexpr std::uint32_t error_gen_failure = 31;
inline constexpr std::uint32_t error_invalid_parameter = 87;
inline constexpr std::uint32_t error_invalid_flags = 1004;
inline constexpr std::uint32_t error_not_found = 1168;
inline constexpr std::uint32_t error_no_such_logon_session = 1312;
inline constexpr std::uint32_t error_bad_username = 2202;

// Bytes that are overwritten with zeros before their memory is released.
class WipedBytes {
 public:
  WipedBytes() = default;
  explicit WipedBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  WipedBytes(WipedBytes&&) noexcept = default;
  WipedBytes& operator=(WipedBytes&& other) noexcept;
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  ~WipedBytes();

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

struct Credential {
  std::string target_name;
  std::string user_name;
  std::string target_alias;
  std::string comment;
  WipedBytes blob;
};

struct VaultError {
  std::uint32_t code = error_gen_failure;
  // What went wrong as the platform says it, in words its user can act on;
  // empty when only the code is known.
  std::string reason;
};

using VaultStatus = std::expected<void, VaultError>;

class CredentialVault {
 public:
  virtual ~CredentialVault() = default;
  // Creates the credential or replaces the one with the same target name.
  virtual VaultStatus write(const Credential& credential) = 0;
  // The blob of the credential with this target name.
  virtual std::expected<WipedBytes, VaultError> read(std::string_view target_name) = 0;
  virtual VaultStatus remove(std::string_view target_name) = 0;
};

// The desktop keyring (Secret Service), one item per credential.
std::shared_ptr<CredentialVault> make_keyring_vault();

}  // namespace tarvane::secrets
