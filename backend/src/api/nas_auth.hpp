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
// relative to the base; "entry.cgi" on any failure or for any other path.
std::string nas_query_api_info(const Url& base_url);

// Whether a discovered CGI path stays below the base URL: no scheme, no
// leading "/", no ".." segment, no "?" or "#".
bool is_relative_cgi_path(std::string_view path);

}  // namespace tarvane::api
