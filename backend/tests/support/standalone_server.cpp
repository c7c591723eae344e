/*
 * Blocks SIGINT and SIGTERM so that neither ends the process and sigwait can collect one as the
 * cue to return.
 */
#include "support/standalone_server.hpp"

#include <pthread.h>

#include <iostream>

#include "support/test_ca.hpp"

namespace tarvane::test {

StopSignals::StopSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

void StopSignals::announce_and_wait(int port) const {
  // std::endl flushes, so a script reading a pipe gets both lines before the wait.
  std::cout << "port=" << port << "\n"
            << "ca=" << TestCa::shared().ca_file() << std::endl;
  int received = 0;
  sigwait(&signals_, &received);
}

}  // namespace tarvane::test
