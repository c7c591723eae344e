#pragma once
// JSON texts nested far deeper than any reader takes.

#include <cstddef>
#include <string>

namespace tarvane::test {

// `levels` arrays inside one another.
inline std::string nested_arrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// An error reply whose first member nests `levels` deep and whose second
// names the error: the shape that grows the object after its deep member.
inline std::string deep_error_reply(std::size_t levels, const std::string& message) {
  return R"({"detail":)" + nested_arrays(levels) + R"(,"error_msg":")" + message + R"("})";
}

}  // namespace tarvane::test
