/*
 * Works on text alone, without requests or shared state. One part turns typed settings into a base
 * address and a normalised root; the other converts between root-relative and full paths. Checks
 * for ".." and for the root compare whole pieces between slashes, so similar names are not caught
 * by mistake. For a plain path the conversions undo each other: under "/backup", "x/y" resolves to
 * "/backup/x/y" and strips back to "x/y".
 */
#include "commands/nas_rules.hpp"

#include <fmt/format.h>

#include <vector>

#include "core/encoding.hpp"

namespace tarvane {
namespace {

// Empty pieces are kept: "/a//b" gives "", "a", "" and "b", and an empty text gives one empty
// piece. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> split_at_slashes(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
}

// Only a whole piece counts: "a/../b" is caught, while "a..b" is an ordinary name.
bool has_parent_piece(std::string_view text) {
  for (std::string_view piece : split_at_slashes(text)) {
    if (piece == "..") return true;
  }
  return false;
}

// A text of slashes only becomes empty, so callers must put "/" back where they need a root.
std::string_view without_trailing_slashes(std::string_view text) {
  while (text.ends_with('/')) text.remove_suffix(1);
  return text;
}

std::string_view without_leading_slashes(std::string_view text) {
  while (text.starts_with('/')) text.remove_prefix(1);
  return text;
}

// "volume" repeated, then an unsigned 32-bit decimal (an optional "+").
bool is_volume_segment(std::string_view segment) {
  if (segment.size() < 6 || !segment.starts_with("volume")) return false;
  while (segment.starts_with("volume")) segment.remove_prefix(6);
  if (segment.starts_with('+')) segment.remove_prefix(1);
  if (segment.empty()) return false;
  std::uint64_t value = 0;
  for (char c : segment) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so the value cannot outgrow 64 bits however long the text is.
    // "volume4294967296" is therefore taken as an ordinary name.
    if (value > 4294967295ull) return false;
  }
  return true;
}

// Trailing slashes and white space off in turn until neither is left, so a
// blank before the last slash goes too and the result normalises to itself.
std::string_view normalized_root(std::string_view trimmed) {
  // Starting one above the size makes the first pass run. "/a/ /" shrinks to "/a/", then to "/a",
  // and a pass without change ends the loop.
  for (std::size_t before = trimmed.size() + 1; trimmed.size() != before;) {
    before = trimmed.size();
    trimmed = trim_white_space(without_trailing_slashes(trimmed));
  }
  return trimmed;
}

}  // namespace

Result<Url> nas_base_url(std::string_view host_text, std::uint16_t port) {
  const std::string_view host = trim_white_space(host_text);
  if (host.empty()) return fail(ErrorCode::emptyAddress);
  if (host.find("://") != std::string_view::npos) return fail(ErrorCode::invalidUrl, std::string(host));
  if (host.find('@') != std::string_view::npos) return fail(ErrorCode::addressContainsCredentials);
  // A path, query or fragment in the host would end the host early and drop
  // the port: the sign-in would post the password to port 443.
  if (host.find_first_of("/\\?#") != std::string_view::npos) return fail(ErrorCode::invalidUrl, std::string(host));
  auto url = parse_url(fmt::format("https://{}:{}/webapi/", host, port));
  if (!url) return fail(ErrorCode::invalidUrl, fmt::format("{} ({})", host, url.error().message()));
  if (url->host_text().empty()) return fail(ErrorCode::invalidUrl, std::string(host));
  return std::move(*url);
}

Result<std::string> normalize_remote_path(std::string_view path) {
  const std::string_view trimmed = trim_white_space(path);
  if (trimmed.empty()) return fail(ErrorCode::nasInvalidPath, "");
  if (!trimmed.starts_with('/')) return fail(ErrorCode::nasInvalidPath, std::string(trimmed));
  const std::string_view kept = normalized_root(trimmed);
  if (has_parent_piece(kept)) return fail(ErrorCode::nasInvalidPath, std::string(trimmed));
  // Leading slashes go first so that "//volume1/x" is refused like "/volume1/x". Only the first
  // segment is tested: "/data/volume1" passes.
  const std::string_view rest = without_leading_slashes(kept);
  if (is_volume_segment(rest.substr(0, rest.find('/'))))
    return fail(ErrorCode::nasVolumePathUsed, std::string(trimmed));
  // Slashes alone were stripped to nothing, and the root is restored here.
  return kept.empty() ? std::string("/") : std::string(kept);
}

Result<std::string> resolve_nas_path(std::string_view root, std::string_view relative) {
  if (has_parent_piece(relative)) return fail(ErrorCode::nasPathOutsideRoot, std::string(relative));
  // The root "/" becomes an empty base, so "a" resolves to "/a" and not "//a". A leading slash in
  // the relative path does not make it absolute: "/x/" under "/backup" is "/backup/x".
  const std::string_view base = without_trailing_slashes(root);
  const std::string_view inner = without_trailing_slashes(without_leading_slashes(relative));
  if (inner.empty()) return base.empty() ? std::string("/") : std::string(base);
  return fmt::format("{}/{}", base, inner);
}

std::string strip_nas_root(std::string_view root, std::string_view full_path) {
  const std::string_view base = without_trailing_slashes(root);
  std::string_view rest = full_path;
  // /backup must not cut /backup2/x into "2/x".
  if (rest.starts_with(base) && (rest.size() == base.size() || rest[base.size()] == '/'))
    rest.remove_prefix(base.size());
  // Also removes the slash left after the cut. The root itself comes back as "".
  return std::string(without_leading_slashes(rest));
}

bool names_nas_root(std::string_view relative) {
  for (std::string_view piece : split_at_slashes(relative)) {
    // Empty and "." pieces add nothing to a path, so "./." still means the root. A ".." piece
    // makes the answer false and is left to resolve_nas_path.
    if (!piece.empty() && piece != ".") return false;
  }
  return true;
}

}  // namespace tarvane
