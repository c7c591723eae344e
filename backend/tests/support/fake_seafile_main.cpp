// The fake Seafile server on its own, for end-to-end runs: prints its port
// and the CA file to trust, then serves until SIGINT or SIGTERM.

#include <csignal>
#include <iostream>
#include <string_view>

#include "support/fake_seafile.hpp"
#include "support/fake_seafile_account.hpp"
#include "support/test_ca.hpp"

// --admin USER --password PW [--otp CODE] [--server-version V] serve one
// administrator account for sign-in runs.
int main(int argc, char** argv) {
  std::optional<tarvane::test::AdminAccount> account;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (!account) account.emplace();
    if (flag == "--admin") account->username = argv[i + 1];
    else if (flag == "--password") account->password = argv[i + 1];
    else if (flag == "--otp") account->otp = argv[i + 1];
    else if (flag == "--server-version") account->version = argv[i + 1];
    else {
      std::cerr << "unknown flag " << flag << "\n";
      return 2;
    }
  }
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the server's threads start, so they inherit the mask.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  tarvane::test::FakeSeafile server;
  if (account) tarvane::test::serve_admin_account(server, *account);
  std::cout << "port=" << server.port() << "\n"
            << "ca=" << tarvane::test::TestCa::shared().ca_file() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  return 0;
}
