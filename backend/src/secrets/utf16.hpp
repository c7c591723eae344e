#pragma once
// UTF-8 text to and from UTF-16 little-endian bytes, strictly: malformed input
// is refused, never replaced, since a secret must come back exactly as given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "secrets/credential_vault.hpp"

namespace tarvane::secrets {

// The UTF-16 code units of a UTF-8 text (characters above U+FFFF as surrogate
// pairs) as little-endian bytes without a terminator, or none when the text is
// not valid UTF-8. The buffer is sized once, so no stray copy is left behind.
std::optional<WipedBytes> utf16le_from_utf8(std::string_view utf8);
// The UTF-8 text of UTF-16 little-endian bytes, or none for an odd length or
// an unpaired surrogate. The text is sized once, for the same reason.
std::optional<std::string> utf8_from_utf16le(const std::vector<std::uint8_t>& bytes);

}  // namespace tarvane::secrets
