#pragma once
// A pause of a waiting loop, given to it so tests can count the pauses asked
// for without sitting through them.

#include <chrono>
#include <functional>
#include <thread>

namespace tarvane {

using Sleeper = std::function<void(std::chrono::milliseconds)>;

inline void sleep_for_real(std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }

}  // namespace tarvane
