/*
 * Sends one ICMP echo on construction and looks for the reply when asked; socket_ stays -1 if the
 * sending failed.
 */
#include "platform/net/ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/log.h"

namespace engine::net {
namespace {

int openEchoSocket() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) log::debug("ping: no ICMP datagram socket (", std::strerror(errno), ")");
  return fd;
}

bool sendEcho(int fd, const sockaddr_in& to) {
  icmphdr echo{};
  echo.type = ICMP_ECHO;
  echo.un.echo.sequence = htons(1);  // the kernel fills in the id and the checksum
  // A datagram goes out whole or not at all, so any other count is a failure.
  return ::sendto(fd, &echo, sizeof echo, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(sizeof echo);
}

}  // namespace

Ping::Ping(const std::string& ipv4Address) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  if (::inet_pton(AF_INET, ipv4Address.c_str(), &to.sin_addr) != 1) {
    log::debug("ping: \"", ipv4Address, "\" is not an IPv4 address");
    // Leaves before a socket is opened, so sent() is false.
    return;
  }
  socket_ = openEchoSocket();
  if (socket_ >= 0 && !sendEcho(socket_, to)) {
    // Logged before the close, which could change errno.
    log::debug("ping: cannot send to ", ipv4Address, " (", std::strerror(errno), ")");
    ::close(socket_);
    socket_ = -1;
  }
}

Ping::~Ping() {
  if (socket_ >= 0) ::close(socket_);
}

bool Ping::isDone() {
  if (done_ || socket_ < 0) return done_;
  icmphdr reply{};
  // Reads past other ICMP messages until a reply turns up. An empty queue makes recv return -1,
  // which ends the loop without waiting. Only the header is read; the rest of the datagram is
  // discarded.
  while (::recv(socket_, &reply, sizeof reply, 0) >= static_cast<ssize_t>(sizeof reply))
    if (reply.type == ICMP_ECHOREPLY) return done_ = true;
  return false;
}

}  // namespace engine::net
