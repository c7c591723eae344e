#include <cstring>

#include "secrets/credential_vault.hpp"

namespace tarvane::secrets {
namespace {

void wipe(std::vector<std::uint8_t>& bytes) {
  // explicit_bzero is never optimised away, unlike a plain memset before free.
  if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
}

}  // namespace

WipedBytes& WipedBytes::operator=(WipedBytes&& other) noexcept {
  if (this != &other) {
    wipe(bytes_);
    bytes_ = std::move(other.bytes_);
  }
  return *this;
}

WipedBytes::~WipedBytes() { wipe(bytes_); }

}  // namespace tarvane::secrets
