// HTTP GETs across frames against a server of the test's own on
// 127.0.0.1: the body as it came, and every kind of failure.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/http.h"
#include "platform/scene/world.h"
#include "support/http_server.h"

namespace {

using engine::net::Http;
using engine::net::HttpOptions;
using engine::net::HttpRequest;

class HttpTest : public testing::Test {
 protected:
  // Steps frames until the request is done or `seconds` of real time pass.
  bool waitFor(const std::shared_ptr<HttpRequest>& r, double seconds = 5) {
    // The limit is in real time, since the server answers in real time however much game time the
    // steps add up to.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r->isDone() && std::chrono::steady_clock::now() < until) world.step(1.0 / 60.0);
    // Asked again after the loop, so a request that finished in the last step still counts.
    return r->isDone();
  }
  Http& http() { return world.service<Http>(); }

  engine::World world;
  // Each path maps to a status, a body, extra header lines and, for /hang, a flag that leaves the
  // request unanswered. A path that is not listed gives 404, which the /missing case relies on.
  test::HttpServer server{{
      {"/link.txt", {200, "https://grimfield.example/page\n"}},
      {"/big", {200, std::string(5000, 'x')}},
      {"/hang", {200, "", "", true}},
      {"/to-file", {302, "", "Location: file:///etc/passwd\r\n"}},
      {"/to-link", {302, "", "Location: /link.txt\r\n"}},
  }};
};

TEST_F(HttpTest, ABodyArrivesInALaterFrameAsItCameAndRedirectsToTheWebAreFollowed) {
  for (const char* path : {"/link.txt", "/to-link"}) {
    SCOPED_TRACE(path);
    auto r = http().get(server.url(path));
    EXPECT_FALSE(r->isDone()) << "nothing completes inside the call";
    ASSERT_TRUE(waitFor(r));
    EXPECT_EQ(r->error(), "");
    // After /to-link this is the status of the page it led to, not the 302 on the way.
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "https://grimfield.example/page\n") << "unchanged, its newline kept";
  }
}

TEST_F(HttpTest, EveryFailureGivesAnErrorTextAndNoBody) {
  HttpOptions small;
  // The body of /big is 5000 bytes, five times this cap.
  small.maxBytes = 1000;
  // Shorter than the 5 seconds waitFor allows, so /hang ends as a failed request before the wait
  // itself gives up.
  small.totalSeconds = 1;
  struct Case {
    std::string url;
    const char* why;
  } cases[] = {
      {server.url("/missing"), "HTTP status 404"},
      {server.url("/big"), "over its cap"},
      {server.url("/hang"), ""},              // a timeout, in curl's words
      {server.url("/to-file"), ""},           // a scheme that is never followed
      {"http://127.0.0.1:1/nothing", ""},     // nothing listens there
      {"file:///etc/passwd", "only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = http().get(c.url, small);
    ASSERT_TRUE(waitFor(r));
    EXPECT_TRUE(r->failed());
    EXPECT_NE(r->error().find(c.why), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "");
  }
  // Failed requests must leave the count as well, or it would still stand at six here.
  EXPECT_EQ(http().running(), 0u);
}

TEST_F(HttpTest, AServerThatNeverAnswersHoldsNoFrame) {
  auto r = http().get(server.url("/hang"));
  const std::int64_t before = world.clock().frameCount();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) world.step(1.0 / 60.0);
  // Still pending, so all the frames counted below were stepped while the server kept silent.
  EXPECT_FALSE(r->isDone());
  // A step that blocked on the server would use up the 300 ms by itself and leave the count near
  // one.
  EXPECT_GT(world.clock().frameCount() - before, 10) << "the frames went on meanwhile";
}

}  // namespace
