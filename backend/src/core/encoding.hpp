#pragma once
// Text encodings shared by every server module: the percent-encoders of
// request paths and queries, the form body, lossy UTF-8 reading and trimming
// by the Unicode White_Space set.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app_error.hpp"

namespace tarvane {

// Ordered name/value pairs of a form body.
using Form = std::vector<std::pair<std::string, std::string>>;

// Keeps A-Z, a-z, 0-9, "-", ".", "_", "~"; every other UTF-8 byte becomes
// "%XX" with upper-case hex digits. "/" is encoded, so a value never adds a
// path level.
std::string encode_path_segment(std::string_view value);

// As encode_path_segment, but a blank (U+0020) becomes "+".
std::string encode_query_value(std::string_view value);

// A path segment built from data. "." and ".." are not encoded by the
// encoder, and a URL resolver (curl included) would remove them and climb a
// level, so they are refused before anything is sent.
// For an account (email or login id): refused with `invalidEmail`.
Result<std::string> account_path_segment(std::string_view account);
// For any other value: refused with `invalidRequestData` naming `argument`.
Result<std::string> path_segment(std::string_view value, std::string_view argument);

// application/x-www-form-urlencoded by the URL standard's serializer: pairs
// in order, "name=value" joined by "&", a blank as "+", and only
// "*-._" and alphanumerics left as they are.
std::string encode_form(const Form& form);

// The bytes read as UTF-8, each invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Unicode lower case (root locale), for matching a server's words or ids
// whatever their letter case.
std::string unicode_lower(std::string_view text);

// The text without Unicode White_Space at either end. The text must be UTF-8.
std::string_view trim_white_space(std::string_view text);

// The byte length of the White_Space code point that starts at `at`, or 0
// when another character (or an invalid sequence) starts there.
std::size_t white_space_at(std::string_view text, std::size_t at);

// Unicode code points of a UTF-8 text, walked without decoding errors
// (the text is expected to be valid, e.g. from utf8_lossy).
std::size_t utf8_length(std::string_view text);
// The first `count` code points of a UTF-8 text.
std::string_view utf8_prefix(std::string_view text, std::size_t count);

}  // namespace tarvane
