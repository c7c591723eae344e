/*
 * Trims the name and walks it by code point, stopping at the first one refused; both views in the
 * result point into the caller's text.
 */
#include "core/name_check.hpp"

#include <unicode/utf8.h>

#include "core/encoding.hpp"

namespace tarvane {

CheckedName check_name(std::string_view text, bool (*refuses)(std::int32_t code_point)) {
  const std::string_view name = trim_white_space(text);
  std::int32_t offset = 0;
  const auto length = static_cast<std::int32_t>(name.size());
  while (offset < length) {
    const std::int32_t start = offset;
    UChar32 c = 0;
    // U8_NEXT moves `offset` past the sequence, so start to offset spans its bytes.
    U8_NEXT(name.data(), offset, length, c);
    if (refuses(c)) return CheckedName{name, name.substr(start, offset - start)};
  }
  return CheckedName{name, std::nullopt};
}

}  // namespace tarvane
