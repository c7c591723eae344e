#pragma once
// The script the shell injects at document start into pages of its own
// origin: the page's window.__TARVANE__ bridge.

#include <string>
#include <string_view>

namespace tarvane::shell {

// The bridge for one process; `token` marks its calls as the bridge's own.
std::string bridge_script(std::string_view token);

}  // namespace tarvane::shell
