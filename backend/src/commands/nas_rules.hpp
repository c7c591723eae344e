#pragma once
// The NAS module's pure rules: the DSM address built from the host and port,
// the stored root path, and the conversions between the interface's
// root-relative paths and full NAS paths.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_error.hpp"
#include "core/url.hpp"

namespace tarvane {

// https://host:port/webapi/ by the URL standard (port 443 left out). A blank
// host is `emptyAddress`; a host holding "://", "/", "\", "?" or "#" is
// `invalidUrl` (it would change where the password goes); one holding "@"
// `addressContainsCredentials`.
Result<Url> nas_base_url(std::string_view host, std::uint16_t port);

// The root path trimmed and without trailing slashes or the blanks before
// them ("/" for slashes only); normalising the result changes nothing.
// Empty or not starting with "/" is `nasInvalidPath`; so is a normalised path
// holding a ".." piece; a normalised first segment "volume<N>" (DSM's volume
// path, not a share) is `nasVolumePathUsed`. The detail is the trimmed text.
Result<std::string> normalize_remote_path(std::string_view path);

// The full NAS path of a root-relative path; a ".." piece is
// `nasPathOutsideRoot` with the path as given.
Result<std::string> resolve_nas_path(std::string_view root, std::string_view relative);

// A full path made relative to the root, cut only where a segment ends; a
// path outside the root comes back whole, less its leading slashes.
std::string strip_nas_root(std::string_view root, std::string_view full_path);

// Whether a relative path names the root itself ("", "/", ".", "./.").
bool names_nas_root(std::string_view relative);

}  // namespace tarvane
