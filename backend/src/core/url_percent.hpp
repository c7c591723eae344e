#pragma once
// Percent-encoding and decoding shared by the URL parser's states and its
// host parser. Bytes outside ASCII are always encoded, so working on UTF-8
// bytes gives the same text as encoding whole code points.

#include <string>
#include <string_view>

namespace tarvane::url_detail {

enum class EncodeSet { c0_control, fragment, query, special_query, path, userinfo };

void append_encoded(unsigned char byte, EncodeSet set, std::string& out);
std::string percent_encode(std::string_view text, EncodeSet set);
std::string percent_decode(std::string_view text);

}  // namespace tarvane::url_detail
