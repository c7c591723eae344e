#pragma once
// The host part of a URL: IPv4 in all its historic number forms, IPv6,
// internationalised domains (through ICU's UTS #46 mapping) and the opaque
// hosts of non-special schemes.

#include <expected>
#include <string_view>

#include "core/url.hpp"

namespace tarvane::url_detail {

// `opaque` is true for schemes without special host rules.
std::expected<UrlHost, UrlParseError> parse_host(std::string_view input, bool opaque);

}  // namespace tarvane::url_detail
