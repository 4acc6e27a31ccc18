// Links: only web links are opened, and never by a headless run; the
// connectivity probe's echo.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/log/log.h"
#include "platform/net/links.h"
#include "platform/net/ping.h"

namespace {

TEST(Links, OnlyHttpAndHttpsLinksWithAHostAreWebLinks) {
  struct Case {
    const char* url;
    bool web;
  } cases[] = {
      {"https://grimfield.example/games", true},
      {"HTTP://grimfield.example", true},
      {"http://127.0.0.1:8080/x?y=1#z", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://", false},
      {"https:///path", false},
      {"https://grimfield.example/a b", false},
      {"https://grimfield.example/\n--flag", false},
      {"", false},
      {"grimfield.example", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::net::isWebLink(c.url), c.web) << c.url;
}

TEST(Links, AHeadlessRunLogsTheLinkInsteadOfOpeningItAndRefusesOtherSchemes) {
  engine::log::clearCaptured();
  // Must come before the first openLink, or the test would open a real browser.
  engine::net::setOpensBrowser(false);
  // True means that the link was accepted, although here it is only logged and remembered.
  EXPECT_TRUE(engine::net::openLink("https://grimfield.example/rate"));
  EXPECT_EQ(engine::net::lastOpenedLink(), "https://grimfield.example/rate");
  EXPECT_NE(engine::log::captured().find("link: https://grimfield.example/rate"), std::string::npos);

  EXPECT_FALSE(engine::net::openLink("file:///etc/passwd"));
  EXPECT_EQ(engine::net::lastOpenedLink(), "https://grimfield.example/rate") << "a refused link is not taken";
  EXPECT_NE(engine::log::captured().find("link refused"), std::string::npos) << engine::log::captured();
}

bool doneWithin(engine::net::Ping& ping, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (ping.isDone()) return true;
    // A short sleep between polls leaves the processor free while the echo is on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look, for an echo that came during the final sleep.
  return ping.isDone();
}

TEST(Ping, AnEchoToThisMachineCompletes) {
  engine::net::Ping ping("127.0.0.1");
  // Skipping leaves the test at once, so an echo that was not sent is not waited for.
  if (!ping.sent()) GTEST_SKIP() << "this kernel allows no unprivileged ICMP sockets to this user";
  EXPECT_TRUE(doneWithin(ping, std::chrono::seconds(2)));
}

TEST(Ping, AnAddressThatIsNotOneNeverCompletes) {
  // "::1" is a valid IPv6 address and is refused all the same: only dotted IPv4 addresses are
  // taken, each part at most 255.
  for (const char* address : {"", "not an address", "999.1.1.1", "::1"}) {
    engine::net::Ping ping(address);
    EXPECT_FALSE(ping.sent()) << address;
    // An unsent ping stays not done, so code that waits for one needs a time limit of its own, as
    // doneWithin has.
    EXPECT_FALSE(ping.isDone()) << address;
  }
}

}  // namespace
