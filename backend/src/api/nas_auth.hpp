#pragma once
// DSM sign-in (auth.cgi) and the discovery of the File Station CGI path
// (query.cgi). Each builds a short-lived API client of its own, makes one
// request and keeps nothing.

#include <optional>
#include <string>
#include <variant>

#include "core/app_error.hpp"
#include "core/url.hpp"

namespace tarvane::api {

struct NasSid {
  std::string sid;
};
// DSM wants a two-step verification code (its sign-in code 403).
struct NasNeedsOtp {};
using NasLoginOutcome = std::variant<NasSid, NasNeedsOtp>;

// POSTs api, version, method, account, passwd, session, format and, when the
// trimmed code is not empty, otp_code, as a form to auth.cgi.
Result<NasLoginOutcome> nas_login(const Url& base_url, const std::string& account, const std::string& password,
                                  const std::optional<std::string>& otp_code);

// Where SYNO.FileStation.List lives, as DSM names it when that path is
// usable on the base; "entry.cgi" on any failure or for any other path.
std::string nas_query_api_info(const Url& base_url);

// Whether a discovered CGI path, resolved against the base URL as every
// File Station request resolves it, keeps the base's origin (and carries no
// credentials) and names something below the base's path. The text itself
// is not judged: the parser drops blanks, controls and tabs and reads
// "%2e%2e" as "..", so only the resolved URL tells where the session id goes.
bool is_usable_cgi_path(const Url& base_url, std::string_view path);

}  // namespace tarvane::api
