/*
 * Stores, reads and deletes secrets through a credential vault, translating between UTF-8 text and
 * the UTF-16 blobs kept there. Every operation first builds the key's credential with
 * credential_for, so the limits on names apply to reads and deletions as well as to writes. Vault
 * errors pass through vault_failure, except that a missing entry is an ordinary outcome for get
 * and remove.
 */
#include "secrets/keyring_secret_store.hpp"

#include <fmt/format.h>

#include "product.hpp"
#include "secrets/utf16.hpp"

namespace tarvane {
namespace {

using secrets::Credential;

// Part of every target name, so changing the identifier would leave secrets already stored out of
// reach.
constexpr std::string_view service_name = product::identifier;
constexpr std::string_view credential_comment = "Tarvane Admin credential vault v1";

// The platform's limits, in bytes, checked before the vault is called.
constexpr std::size_t user_name_limit = 513;
constexpr std::size_t target_name_limit = 32767;
constexpr std::size_t target_alias_limit = 256;
constexpr std::size_t comment_limit = 256;
// Counted after encoding: 1280 ASCII characters take exactly 2560 bytes and fit, while 1281 take
// 2562 and are refused.
constexpr std::size_t secret_limit = 2560;

// The limit is compared with byte counts, although the message speaks of chars.
AppError too_long(std::string_view attribute, std::size_t limit) {
  return AppError::keyring(fmt::format("Attribute '{}' is longer than platform limit of {} chars", attribute, limit));
}

// Fallback wording for codes that arrive without a reason; an unlisted code is shown as its
// number.
std::string windows_error_text(std::uint32_t code) {
  switch (code) {
    case secrets::error_invalid_parameter: return "Windows ERROR_INVALID_PARAMETER";
    case secrets::error_invalid_flags: return "Windows ERROR_INVALID_FLAGS";
    case secrets::error_not_found: return "Windows ERROR_NOT_FOUND";
    case secrets::error_no_such_logon_session: return "Windows ERROR_NO_SUCH_LOGON_SESSION";
    case secrets::error_bad_username: return "Windows ERROR_BAD_USERNAME";
    default: return fmt::format("Windows error code {}", code);
  }
}

// The platform's own words when it gave them, else its code's text.
std::string platform_text(const secrets::VaultError& error) {
  return error.reason.empty() ? windows_error_text(error.code) : error.reason;
}

// Because get and remove deal with error_not_found themselves, only a failed write can reach the
// first case.
AppError vault_failure(const secrets::VaultError& error) {
  switch (error.code) {
    case secrets::error_not_found: return AppError::keyring("No matching entry found in secure storage");
    case secrets::error_no_such_logon_session:
      return AppError::keyring("Couldn't access platform secure storage: " + platform_text(error));
    default: return AppError::keyring("Platform secure storage failure: " + platform_text(error));
  }
}

// The key's credential without its blob, its fields checked against the limits.
Result<Credential> credential_for(std::string_view key) {
  Credential credential;
  // The key comes first, then a dot and the service name. Both the target and the user name derive
  // from the key, so one key always leads to the same entry.
  credential.target_name = fmt::format("{}.{}", key, service_name);
  credential.user_name = std::string(key);
  credential.comment = std::string(credential_comment);
  if (credential.user_name.size() > user_name_limit) return fail(too_long("user", user_name_limit));
  if (credential.target_name.empty()) return fail(AppError::keyring("Attribute target is invalid: cannot be empty"));
  if (credential.target_name.size() > target_name_limit) return fail(too_long("target", target_name_limit));
  if (credential.target_alias.size() > target_alias_limit) return fail(too_long("target alias", target_alias_limit));
  if (credential.comment.size() > comment_limit) return fail(too_long("comment", comment_limit));
  return credential;
}

}  // namespace

KeyringSecretStore::KeyringSecretStore() : vault_(secrets::make_keyring_vault()) {}

// Takes any vault implementation; the pointer must not be null, since every operation calls
// through it unchecked.
KeyringSecretStore::KeyringSecretStore(std::shared_ptr<secrets::CredentialVault> vault) : vault_(std::move(vault)) {}

Status KeyringSecretStore::set(std::string_view key, std::string_view secret) {
  auto credential = credential_for(key);
  if (!credential) return fail(credential);
  auto blob = secrets::utf16le_from_utf8(secret);
  // A text from outside the program may not be UTF-8; it is refused rather
  // than stored altered, and the detail never shows it.
  if (!blob) return fail(AppError::keyring("Attribute 'password' is invalid: not valid UTF-8 text"));
  // Checked before the write, so an overlong secret leaves the stored one as it was.
  if (blob->bytes().size() > secret_limit) return fail(too_long("password encoded as UTF-16", secret_limit));
  credential->blob = std::move(*blob);
  if (auto written = vault_->write(*credential); !written) return fail(vault_failure(written.error()));
  return {};
}

Result<std::optional<std::string>> KeyringSecretStore::get(std::string_view key) {
  auto credential = credential_for(key);
  if (!credential) return fail(credential);
  auto blob = vault_->read(credential->target_name);
  if (!blob) {
    // An absent key is a success with an empty optional, which callers can tell apart from a
    // stored empty string and from a vault failure.
    if (blob.error().code == secrets::error_not_found) return std::optional<std::string>();
    return fail(vault_failure(blob.error()));
  }
  auto text = secrets::utf8_from_utf16le(blob->bytes());
  if (!text) return fail(AppError::keyring("The stored secret is not valid UTF-16 little-endian text"));
  return std::optional<std::string>(std::move(*text));
}

Status KeyringSecretStore::remove(std::string_view key) {
  auto credential = credential_for(key);
  if (!credential) return fail(credential);
  // Deleting a key that is not there counts as done, so the call can be repeated.
  if (auto removed = vault_->remove(credential->target_name);
      !removed && removed.error().code != secrets::error_not_found) {
    return fail(vault_failure(removed.error()));
  }
  return {};
}

}  // namespace tarvane
