#pragma once
// A share's permission as the server names it. Unknown texts are kept as
// they came so that writing one back sends exactly what was read.

#include <optional>
#include <string>
#include <string_view>

#include "core/strict_json.hpp"

namespace tarvane {

class SharePermission {
 public:
  enum class Kind { read, read_write, admin, custom };

  static SharePermission from_text(std::string_view text);

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  // "r" < "rw" < "admin"; a custom permission has no rank.
  std::optional<int> rank() const;

  friend bool operator==(const SharePermission&, const SharePermission&) = default;

 private:
  SharePermission(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  Kind kind_;
  std::string text_;
};

}  // namespace tarvane

namespace tarvane::strict {
template <>
struct ValueReader<SharePermission> {
  static Outcome<SharePermission> read(const Value& value, const Document& doc);
};
}  // namespace tarvane::strict
