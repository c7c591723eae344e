/*
 * Takes TCP connections on a loopback port and holds them open without reading or writing, so a
 * client waits until its own time-out. The constructor starts the accepting thread and the
 * destructor stops it.
 */
#include "support/silent_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvane::testing {

SilentServer::SilentServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so bind picks a free one and getsockname below reports it.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener_, 16);
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] {
    while (!stopping_) {
      pollfd ready{listener_, POLLIN, 0};
      // Wakes every 50 ms to see stopping_, even when nobody connects.
      if (::poll(&ready, 1, 50) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection >= 0) accepted_.push_back(connection);
    }
  });
}

SilentServer::~SilentServer() {
  stopping_ = true;
  // Joined before anything is closed, because the thread uses listener_ and accepted_ without a
  // lock.
  acceptor_.join();
  for (int connection : accepted_) ::close(connection);
  ::close(listener_);
}

std::string SilentServer::base_url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

}  // namespace tarvane::testing
