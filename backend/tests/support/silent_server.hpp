#pragma once
// A listener on 127.0.0.1 that accepts connections and never answers: the
// server that hangs, for time-out tests.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tarvane::testing {

class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "https://127.0.0.1:<port>/"
  std::string base_url() const;

 private:
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::vector<int> accepted_;
  std::thread acceptor_;
};

}  // namespace tarvane::testing
