/*
 * Serves fixed replies from a map of paths, so that download code can be tested over real sockets.
 * The constructor opens the listener and starts one thread, which accepts a connection, reads the
 * request's headers, looks up the path and replies before taking the next. The destructor stops
 * that thread before closing the sockets it uses, so the server must outlive the requests made to
 * it.
 */
#pragma once
// A small HTTP server for tests, on 127.0.0.1 at a free port, in a thread
// of the test binary. Each path answers as its route says; a route that
// hangs accepts the connection and never answers.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace test {

class HttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string extraHeaders{};  // "Location: ...\r\n"; "{}": designated initializers may leave it out
    bool hang = false;
  };

  explicit HttpServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname() below reads back which.
    at.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::listen(listener_, 16);
    socklen_t length = sizeof at;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &length);
    port_ = ntohs(at.sin_port);
    // Started last, because the thread uses the listener and the routes at once.
    thread_ = std::thread([this] { serve(); });
  }
  ~HttpServer() {
    stop_ = true;
    // Joining first means nobody else touches held_ or the listener while they are closed.
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listener_);
  }

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return "http://" + host() + path; }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 20 ms limit lets the loop notice stop_; a plain accept() could block for good and hang
      // the destructor.
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client >= 0) answer(client);
    }
  }

  void answer(int client) {
    std::string request;
    char buffer[2048];
    // Headers may arrive in several pieces, so reading goes on until the blank line, or until the
    // client closes or fails.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    // In "GET /probe HTTP/1.1" the spaces are at 3 and 10, so start is 4 and the path is "/probe".
    const std::size_t start = request.find(' ') + 1, end = request.find(' ', start);
    const std::string path = request.substr(start, end - start);
    auto it = routes_.find(path);
    const Route route = it == routes_.end() ? Route{404, "not here"} : it->second;
    if (route.hang) {
      // The socket stays open until the destructor, so the client meets silence and not a closed
      // connection.
      held_.push_back(client);
      return;
    }
    // The blank line follows extraHeaders directly, so each extra header must bring its own line
    // ending.
    const std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " X\r\nContent-Length: " +
                              std::to_string(route.body.size()) + "\r\nConnection: close\r\n" + route.extraHeaders +
                              "\r\n" + route.body;
    ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(client);
  }

  std::map<std::string, Route> routes_;
  int listener_ = -1, port_ = 0;
  std::vector<int> held_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace test
