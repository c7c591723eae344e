/*
 * Builds regular-expression patterns for routes and writes JSON replies; both `refuse` and
 * `succeed` go through `answer`, so status and content type are set in one place.
 */
#include "support/fake_seafile_replies.hpp"

namespace tarvane::test {

std::string literal(std::string_view path) {
  static constexpr std::string_view special = R"(\^$.|?*+()[]{})";
  std::string pattern;
  for (const char c : path) {
    // "v2.1" becomes "v2\.1"; unescaped, the dot would match any character.
    if (special.find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

void answer(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& response, int status, const std::string& message) {
  answer(response, status, {{"error_msg", message}});
}

void succeed(httplib::Response& response) { answer(response, 200, {{"success", true}}); }

}  // namespace tarvane::test
