// The fake Seafile server on its own, for end-to-end runs: prints its port
// and the CA file to trust, then serves until SIGINT or SIGTERM.

#include <csignal>
#include <iostream>

#include "support/fake_seafile.hpp"
#include "support/test_ca.hpp"

int main() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the server's threads start, so they inherit the mask.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  tarvane::test::FakeSeafile server;
  std::cout << "port=" << server.port() << "\n"
            << "ca=" << tarvane::test::TestCa::shared().ca_file() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  return 0;
}
