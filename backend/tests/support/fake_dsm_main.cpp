// The fake DSM server on its own, for end-to-end runs: prints its port and
// the CA file to trust, then serves until SIGINT or SIGTERM.
//
//   fake-dsm [--account A] [--password P] [--otp CODE] [--add PATH]...
// A PATH ending in "/" is a folder; the first level of folders are shares.

#include <iostream>
#include <string_view>
#include <vector>

#include "support/fake_dsm.hpp"
#include "support/standalone_server.hpp"

int main(int argc, char** argv) {
  const tarvane::test::StopSignals stop;

  tarvane::test::FakeDsm server;
  std::vector<std::string> added;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) {
      std::cerr << "flag " << flag << " needs a value\n";
      return 2;
    }
    const std::string value = argv[++i];
    if (flag == "--add") {
      added.push_back(value);
      continue;
    }
    const bool known = server.with_model([&](tarvane::test::DsmModel& model) {
      if (flag == "--account")
        model.account = value;
      else if (flag == "--password")
        model.password = value;
      else if (flag == "--otp")
        model.otp = value;
      else
        return false;
      return true;
    });
    if (!known) {
      std::cerr << "unknown flag " << flag << "\n";
      return 2;
    }
  }
  server.add(added);
  stop.announce_and_wait(server.port());
  return 0;
}
