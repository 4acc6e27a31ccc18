#pragma once
// One ICMP echo ("ping") to an IPv4 address, through an unprivileged ICMP
// datagram socket: no root and no external program. Where the kernel does
// not allow such sockets (net.ipv4.ping_group_range), or the address does
// not parse or answer, the echo simply never completes.
//
// Non-blocking: `isDone()` looks for the reply without waiting, so a
// routine can ask it every frame.

#include <string>

namespace engine::net {

class Ping {
 public:
  explicit Ping(const std::string& ipv4Address);  // sends the echo at once
  ~Ping();
  Ping(const Ping&) = delete;
  Ping& operator=(const Ping&) = delete;

  // True once the echo's reply has arrived.
  bool isDone();
  // False when the echo could not even be sent (no socket, bad address).
  bool sent() const { return socket_ >= 0; }

 private:
  int socket_ = -1;
  bool done_ = false;
};

}  // namespace engine::net
