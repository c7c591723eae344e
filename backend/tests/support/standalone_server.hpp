#pragma once
// A fake server run on its own, for end-to-end runs: SIGINT and SIGTERM are
// blocked before the server's threads start, so they inherit the mask; once
// it listens it prints its port and the CA file to trust, and it serves
// until one of the two arrives.

#include <csignal>

namespace tarvane::test {

class StopSignals {
 public:
  // Made before the server.
  StopSignals();
  // Prints "port=" and "ca=" lines and waits for SIGINT or SIGTERM.
  void announce_and_wait(int port) const;

 private:
  sigset_t signals_;
};

}  // namespace tarvane::test
