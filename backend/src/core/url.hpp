#pragma once
// Absolute URLs as browsers read them: the parser, the parsed record and its
// serialisation. Server addresses typed by the user go through this parser so
// that two spellings of one address become one canonical text.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvane {

enum class HostKind { domain, ipv4, ipv6, opaque, empty };

struct UrlHost {
  HostKind kind = HostKind::empty;
  // The host's serialisation: a lower-case ASCII domain, dotted-decimal IPv4,
  // bracketed compressed IPv6, the percent-encoded opaque host, or "".
  std::string text;

  friend bool operator==(const UrlHost&, const UrlHost&) = default;
};

using PathSegments = std::vector<std::string>;

// The single text after "scheme:" of URLs such as "mailto:a@b" that have no
// hierarchy.
struct OpaquePath {
  std::string text;

  friend bool operator==(const OpaquePath&, const OpaquePath&) = default;
};

struct Url {
  std::string scheme;
  std::string username;
  std::string password;
  std::optional<UrlHost> host;
  std::optional<std::uint16_t> port;  // never the scheme's default port
  std::variant<PathSegments, OpaquePath> path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  bool is_special() const;
  bool has_opaque_path() const;
  bool has_credentials() const;
  // The host's serialisation, "" when there is no host.
  std::string host_text() const;
  // "/a/b" for segments ["a", "b"], the text itself for an opaque path.
  std::string path_text() const;
  // "scheme://host[:port]" for http, https, ws, wss and ftp; "null" otherwise.
  std::string origin() const;
  std::string href() const;

  friend bool operator==(const Url&, const Url&) = default;
};

struct UrlParseError {
  enum class Kind {
    empty_host,
    invalid_domain_name,
    invalid_port,
    invalid_ipv4,
    invalid_ipv6,
    invalid_domain_character,
    relative_without_base,
    relative_with_opaque_base,
    too_long,
  };

  Kind kind;

  std::string_view message() const;

  friend bool operator==(const UrlParseError&, const UrlParseError&) = default;
};

std::expected<Url, UrlParseError> parse_url(std::string_view input);
// Resolves input against base, as a link on the page at base would.
std::expected<Url, UrlParseError> parse_url(std::string_view input, const Url& base);

}  // namespace tarvane
