// The credential vault over the Secret Service (libsecret): one item per
// credential, found by its target name.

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
const SecretSchema credential_schema = {
    schema_name.c_str(),
    SECRET_SCHEMA_NONE,
    {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
struct ValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// A keyring that cannot be reached or is locked is a store without a session;
// anything else is a general failure, whose reason (never a secret) is logged
// since the numeric code cannot carry it.
std::uint32_t classify(const GError* error, std::string_view operation) {
  if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR ||
      (error->domain == SECRET_ERROR &&
       (error->code == SECRET_ERROR_IS_LOCKED || error->code == SECRET_ERROR_NO_SUCH_OBJECT))) {
    return error_no_such_logon_session;
  }
  log::warn(target, "a kulcstartó hibát jelzett", {{"operation", std::string(operation)}, {"reason", error->message}});
  return error_gen_failure;
}

class KeyringVault final : public CredentialVault {
 public:
  VaultStatus write(const Credential& credential) override {
    const auto& blob = credential.blob.bytes();
    ValuePtr value(secret_value_new(reinterpret_cast<const gchar*>(blob.data()), static_cast<gssize>(blob.size()),
                                    "application/octet-stream"));
    const std::string label = credential.comment + " (" + credential.target_name + ")";
    GError* raw = nullptr;
    const gboolean stored = secret_password_store_binary_sync(
        &credential_schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, &raw, "target",
        credential.target_name.c_str(), "user", credential.user_name.c_str(), nullptr);
    ErrorPtr error(raw);
    if (error) return std::unexpected(classify(error.get(), "write"));
    if (!stored) return std::unexpected(error_gen_failure);
    return {};
  }

  std::expected<WipedBytes, std::uint32_t> read(std::string_view target_name) override {
    const std::string name(target_name);
    GError* raw = nullptr;
    ValuePtr value(
        secret_password_lookup_binary_sync(&credential_schema, nullptr, &raw, "target", name.c_str(), nullptr));
    ErrorPtr error(raw);
    if (error) return std::unexpected(classify(error.get(), "read"));
    if (!value) return std::unexpected(error_not_found);
    gsize size = 0;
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
    if (!removed) return std::unexpected(error_not_found);
    return {};
  }
};

}  // namespace

std::shared_ptr<CredentialVault> make_keyring_vault() { return std::make_shared<KeyringVault>(); }

}  // namespace tarvane::secrets
