/*
 * Pairs the embedded asset tables with a fresh random token of 32 hex digits.
 */
#include "shell/context.hpp"

#include <sodium.h>

namespace tarvane::shell {

Result<ShellContext> build_context() {
  // A repeated start returns 1, so only a negative result is a failure.
  if (sodium_init() < 0) return fail(AppError::internal("libsodium failed to start"));
  unsigned char random[16];
  randombytes_buf(random, sizeof random);
  char hex[sizeof random * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, random, sizeof random);
  return ShellContext{&embedded_assets(), hex};
}

}  // namespace tarvane::shell
