/*
 * Writes a parsed Url back as text and words the parse errors. href joins the parts in order and
 * takes the path from path_text, while origin has its own shorter form. The fields are written as
 * they stand, with no encoding or checking here.
 */
#include "core/url.hpp"

#include <fmt/format.h>

#include "core/url_scheme.hpp"

namespace tarvane {

bool Url::is_special() const { return url_detail::find_special_scheme(scheme) != nullptr; }

bool Url::has_opaque_path() const { return std::holds_alternative<OpaquePath>(path); }

bool Url::has_credentials() const { return !username.empty() || !password.empty(); }

std::string Url::host_text() const { return host ? host->text : std::string{}; }

std::string Url::path_text() const {
  if (const auto* opaque = std::get_if<OpaquePath>(&path)) {
    return opaque->text;
  }
  std::string out;
  // Each segment brings its own slash: no segments give "", and one empty segment gives "/".
  for (const auto& segment : std::get<PathSegments>(path)) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::origin() const {
  // file counts as special but has no origin of its own, so it is tested by name.
  if (!is_special() || scheme == "file" || !host) {
    return "null";
  }
  std::string out = scheme + "://" + host->text;
  if (port) {
    out += fmt::format(":{}", *port);
  }
  return out;
}

std::string Url::href() const {
  std::string out = scheme + ":";
  if (host) {
    out += "//";
    if (has_credentials()) {
      out += username;
      // The user name may be empty while a password is set, which gives ":secret@".
      if (!password.empty()) {
        out += ':' + password;
      }
      out += '@';
    }
    out += host->text;
    if (port) {
      out += fmt::format(":{}", *port);
    }
  } else if (const auto* segments = std::get_if<PathSegments>(&path);
             segments != nullptr && segments->size() > 1 && segments->front().empty()) {
    // Without it "web+demo:/.//not-a-host/" would read back with a host.
    out += "/.";
  }
  out += path_text();
  // A present but empty query still writes its "?", so "x:a?" and "x:a" stay different; the
  // fragment works the same way.
  if (query) {
    out += '?' + *query;
  }
  if (fragment) {
    out += '#' + *fragment;
  }
  return out;
}

std::string_view UrlParseError::message() const {
  switch (kind) {
    case Kind::empty_host: return "empty host";
    case Kind::invalid_domain_name: return "invalid international domain name";
    case Kind::invalid_port: return "invalid port number";
    case Kind::invalid_ipv4: return "invalid IPv4 address";
    case Kind::invalid_ipv6: return "invalid IPv6 address";
    case Kind::invalid_domain_character: return "invalid domain character";
    case Kind::relative_without_base: return "relative URL without a base";
    case Kind::relative_with_opaque_base: return "relative URL with a cannot-be-a-base base";
    case Kind::too_long: return "URLs more than 4 GB are not supported";
  }
  return "";
}

}  // namespace tarvane
