#pragma once
// Profile ids: random version 4 UUIDs, written as 36 lower-case hexadecimal
// characters with hyphens. The reader also accepts the other common spellings
// so an id the interface sends in another form still names the same profile.

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/app_error.hpp"

namespace tarvane {

class Uuid {
 public:
  Uuid() = default;
  explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  // 16 bytes of the operating system's random source, with the version and
  // variant bits of a version 4 UUID.
  static Result<Uuid> random();
  // 32 hexadecimal digits, the hyphenated form, that form in braces or behind
  // "urn:uuid:", either letter case. The error is the reader's message.
  static std::expected<Uuid, std::string> parse(std::string_view text);

  // 36 lower-case hexadecimal characters with hyphens.
  std::string text() const;
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  friend bool operator==(const Uuid&, const Uuid&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

// A profile id argument that is not a UUID: internalError with the reader's message.
Result<Uuid> parse_profile_id(std::string_view text);

}  // namespace tarvane
