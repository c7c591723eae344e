// The credential vault over the Secret Service (libsecret): one item per
// credential, found by its target name.

#include <fmt/format.h>
#include <libsecret/secret.h>

#include <memory>
#include <string>

#include "core/logging.hpp"
#include "product.hpp"
#include "secrets/credential_vault.hpp"

namespace tarvane::secrets {
namespace {

constexpr std::string_view target = "tarvane_admin_lib::secrets";

// The items' schema is named after the program.
const std::string schema_name = std::string(product::identifier) + ".Credential";
// The schema keeps a pointer into schema_name, which therefore has to be defined above it and live
// as long. With SECRET_SCHEMA_NONE, libsecret also matches the schema's name on lookup, so
// renaming it would hide existing items. The null name ends the attribute list.
const SecretSchema credential_schema = {
    schema_name.c_str(),
    SECRET_SCHEMA_NONE,
    {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

// unique_ptr skips its deleter for a null pointer, so g_error_free runs only when an error was
// really set.
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
// Drops this file's reference to the value; libsecret frees it when the last one is gone.
struct ValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// What libsecret or D-Bus reported, said so that a user of this desktop can
// act on it, with the library's own message after it. A keyring that cannot
// be reached or is locked is a store without a session; anything else is a
// general failure.
VaultError classify(const GError* error, std::string_view operation) {
  const std::string message = error->message != nullptr ? error->message : "";
  const auto unreachable = [&](std::string_view why) {
    return VaultError{error_no_such_logon_session, fmt::format("{}: {}", why, message)};
  };
  // These two codes mean that nobody owns the service's bus name, so the advice is to install or
  // start a keyring. The test must stay ahead of the general D-Bus one below, which would
  // otherwise take both.
  if (error->domain == G_DBUS_ERROR &&
      (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
    return unreachable(
        "no Secret Service on the D-Bus session bus (install and start a keyring that provides "
        "org.freedesktop.secrets, such as gnome-keyring)");
  }
  if (error->domain == G_IO_ERROR) {
    return unreachable(
        "no D-Bus session bus to reach the Secret Service on (start the program in a desktop session, or under "
        "dbus-run-session)");
  }
  if (error->domain == SECRET_ERROR &&
      (error->code == SECRET_ERROR_IS_LOCKED || error->code == SECRET_ERROR_NO_SUCH_OBJECT)) {
    return unreachable(
        "the keyring is locked or has no default collection (unlock or create it in the desktop's "
        "keyring manager)");
  }
  // Catches the remaining D-Bus errors, for example a call that got no reply.
  if (error->domain == G_DBUS_ERROR) return unreachable("the Secret Service did not answer");
  // Only errors that none of the cases above recognised are logged here. The operation name goes
  // to the log alone, while the message travels on as the reason.
  log::warn(target, "a kulcstartó hibát jelzett", {{"operation", std::string(operation)}, {"reason", message}});
  return VaultError{error_gen_failure, message};
}

class KeyringVault final : public CredentialVault {
 public:
  VaultStatus write(const Credential& credential) override {
    const auto& blob = credential.blob.bytes();
    // The explicit length matters because UTF-16 text is full of zero bytes: the letter A is 41
    // 00, and a read up to the first zero would lose the rest.
    ValuePtr value(secret_value_new(reinterpret_cast<const gchar*>(blob.data()), static_cast<gssize>(blob.size()),
                                    "application/octet-stream"));
    // The label is what a keyring manager shows to the user; lookups go by the attributes instead.
    const std::string label = credential.comment + " (" + credential.target_name + ")";
    GError* raw = nullptr;
    // libsecret replaces an item whose attributes match, here target and user together. The secret
    // store derives both from the key, so writing a key again updates its item.
    const gboolean stored = secret_password_store_binary_sync(
        &credential_schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, &raw, "target",
        credential.target_name.c_str(), "user", credential.user_name.c_str(), nullptr);
    ErrorPtr error(raw);
    if (error) return std::unexpected(classify(error.get(), "write"));
    if (!stored) return std::unexpected(VaultError{error_gen_failure, "the Secret Service did not store the item"});
    return {};
  }

  std::expected<WipedBytes, VaultError> read(std::string_view target_name) override {
    // libsecret expects a zero-terminated string, which a string_view does not promise.
    const std::string name(target_name);
    GError* raw = nullptr;
    ValuePtr value(
        secret_password_lookup_binary_sync(&credential_schema, nullptr, &raw, "target", name.c_str(), nullptr));
    ErrorPtr error(raw);
    if (error) return std::unexpected(classify(error.get(), "read"));
    // A null value without an error means that no item matched, which the secret store turns into
    // an empty result.
    if (!value) return std::unexpected(VaultError{error_not_found, {}});
    gsize size = 0;
    // The pointer belongs to the value, so the bytes are copied out before value is released at
    // the end of the function.
    const auto* data = reinterpret_cast<const std::uint8_t*>(secret_value_get(value.get(), &size));
    return WipedBytes(std::vector<std::uint8_t>(data, data + size));
  }

  VaultStatus remove(std::string_view target_name) override {
    const std::string name(target_name);
    GError* raw = nullptr;
    const gboolean removed =
        secret_password_clear_sync(&credential_schema, nullptr, &raw, "target", name.c_str(), nullptr);
    ErrorPtr error(raw);
    if (error) return std::unexpected(classify(error.get(), "delete"));
    // A false result without an error means there was nothing to delete. It is reported as
    // error_not_found, and the caller decides whether that matters.
    if (!removed) return std::unexpected(VaultError{error_not_found, {}});
    return {};
  }
};

}  // namespace

std::shared_ptr<CredentialVault> make_keyring_vault() { return std::make_shared<KeyringVault>(); }

}  // namespace tarvane::secrets
