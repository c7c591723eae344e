#pragma once
// Header names compared as HTTP compares them, without regard to letter
// case, and a reply's header read by name.

#include <optional>
#include <string>
#include <string_view>

#include "api/http_client.hpp"

namespace tarvane::api {

bool same_header_name(std::string_view a, std::string_view b);

// The value of the first header called `name`, or none.
std::optional<std::string> header_value(const Headers& headers, std::string_view name);

}  // namespace tarvane::api
