/*
 * Asks the server for its version and feature names, and turns a version text into three numbers
 * that can be compared. fetch_server_info only decodes the reply and leaves the version as text.
 * parse_server_version is a separate step on such a text and sends nothing: it cuts, splits and
 * converts the text, then refuses a major version below the minimum.
 */
#include "api/server_info.hpp"

#include <fmt/format.h>
#include <charconv>

#include "api/request.hpp"
#include "core/encoding.hpp"
#include "core/strict_json.hpp"

namespace tarvane::api {
namespace {

// Position `at` of the dot-separated parts as an unsigned 32-bit number; a
// missing position is 0.
Result<std::uint32_t> parse_version_part(const std::vector<std::string_view>& parts, std::size_t at,
                                         std::string_view version) {
  if (at >= parts.size()) return 0u;
  const std::string_view part = parts[at];
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
  // from_chars stops at the first character it can't use, so the end test makes the whole part
  // count. An empty part, as in "11..3" or "11.", is refused, and so is a number above 4294967295.
  if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
    return fail(ErrorCode::unparseableVersion, std::string(version));
  }
  return number;
}

}  // namespace

Result<ServerInfo> fetch_server_info(const ApiClient& client) {
  auto body = check_reply(get(client, "api2/server-info/"), any_success_check);
  if (!body) return fail(body);
  // No HTML test here: a page fails to decode like any other non-record.
  auto info = strict::read<ServerInfo>(*body);
  if (!info) return fail(info.error().as_processing_error());
  return std::move(*info);
}

const strict::Record<ServerInfo>& ServerInfo::record() {
  static const strict::Record<ServerInfo> r{
      "ServerInfo",
      {strict::field("version", &ServerInfo::version), strict::optional_field("features", &ServerInfo::features)}};
  return r;
}

std::string ServerVersion::text() const { return fmt::format("{}.{}.{}", major, minor, patch); }

Result<ServerVersion> parse_server_version(std::string_view version) {
  const std::string_view trimmed = trim_white_space(version);
  // "11.0.3-pro" keeps "11.0.3"; when nothing else follows, the npos found here keeps the whole
  // text.
  const std::string_view kept = trimmed.substr(0, trimmed.find_first_not_of("0123456789."));
  std::vector<std::string_view> parts;
  // Pushes at least one part, so an empty text becomes one empty part and is refused instead of
  // reading as 0.0.0. "12.1" gives two parts and patch 0.
  for (std::size_t start = 0;;) {
    const std::size_t dot = kept.find('.', start);
    parts.push_back(kept.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() > 3) return fail(ErrorCode::unparseableVersion, std::string(version));
  ServerVersion parsed;
  std::uint32_t* fields[] = {&parsed.major, &parsed.minor, &parsed.patch};
  for (std::size_t at = 0; at < 3; ++at) {
    auto number = parse_version_part(parts, at, version);
    if (!number) return fail(number);
    *fields[at] = *number;
  }
  if (parsed.major < minimum_major_version) {
    return fail(AppError::unsupported_server(parsed.text(), ServerVersion{minimum_major_version, 0, 0}.text()));
  }
  return parsed;
}

}  // namespace tarvane::api
