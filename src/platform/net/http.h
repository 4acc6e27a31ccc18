#pragma once
// HTTP GETs that run across frames: the world's HTTP service drives them
// once per frame (from a FrameStart hook, a few milliseconds at most), so
// whoever waits on one resumes on the main thread and no frame blocks.
//
// A request fails, with an error text and nothing else, on: no network, a
// refused or timed-out connection, a total time over its limit, an HTTP
// status other than 2xx, a body over its size cap, or a redirect to
// anything but http or https. Only http and https are ever fetched.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/world.h"

namespace engine::net {

struct HttpOptions {
  double connectSeconds = 5;     // to open the connection
  double totalSeconds = 15;      // for the whole request
  std::size_t maxBytes = 1 << 20;  // body size cap
  int maxRedirects = 5;
};

class HttpRequest {
 public:
  bool isDone() const { return done_; }
  bool failed() const { return done_ && !error_.empty(); }
  const std::string& error() const { return error_; }  // empty on success
  long status() const { return status_; }              // the HTTP status, 0 before an answer
  const std::string& text() const { return body_; }    // the body as it came
  const std::string& url() const { return url_; }

 private:
  friend class Http;
  std::string url_, body_, error_;
  long status_ = 0;
  bool done_ = false;
};

class Http : public WorldService {
 public:
  explicit Http(World& world);
  ~Http() override;
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // The current world's HTTP service, made on first use; null with no world.
  static Http* current();

  // Starts a GET; it completes in a later frame.
  std::shared_ptr<HttpRequest> get(const std::string& url, const HttpOptions& options = {});
  // Drives every running request a step (the frame hook does this).
  void poll();
  std::size_t running() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
