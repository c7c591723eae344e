#pragma once
// The one way to reach the window's thread. Every reply and every channel
// message goes through it, so they reach the page in the order they were
// posted.

#include <functional>

namespace tarvane::shell {

// Runs `task` on the main loop's thread, after every task posted before it.
// Safe to call from any thread.
void post_to_main(std::function<void()> task);

}  // namespace tarvane::shell
