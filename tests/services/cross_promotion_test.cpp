// The cross-promotion banner: shown 4 to 6 s in whatever the network, a
// downloaded picture and link, and failures that change nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/log/log.h"
#include "platform/render/image_file.h"
#include "platform/scene/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "services/cross_promotion.h"
#include "support/game_fixture.h"
#include "support/http_server.h"

namespace {

// Counts the popup requests the banner sends.
class PopupProbe : public engine::Component {
  ENGINE_COMPONENT(PopupProbe, engine::Component)
  int asked = 0;
  // The banner knows only the target object, not this class, so the call arrives by operation
  // name: this name and the string registered below must stay the same.
  void ref_OpenPoPUP() { ++asked; }
};
ENGINE_REFLECT(PopupProbe) { r.op("ref_OpenPoPUP", &PopupProbe::ref_OpenPoPUP); }

// Makes a real PNG by writing it to a temporary file and reading it back. The image is 2 by 2
// pixels at four bytes each, hence the 16 bytes.
std::string pngBytes() {
  engine::render::Image image{2, 2, std::vector<std::uint8_t>(16, 200)};
  // The process id keeps test binaries running side by side from sharing the file.
  const auto file = std::filesystem::temp_directory_path() / ("grimfield-banner-" + std::to_string(::getpid()) + ".png");
  engine::render::writePng(file, image);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

const engine::SpriteAsset kScenePicture{"sprites/menu/hot_game1.png"};

// Builds the banner as a scene would hold it, with a second object to receive its popup requests.
// No frame has run when the constructor ends, so a test can still change the addresses before
// Start uses them.
class BannerTest : public GameTest {
 protected:
  BannerTest() {
    // The probe is this test's own component, so the registration done by GameTest does not
    // include it.
    engine::ComponentRegistry::global().add<PopupProbe>();
    engine::GameObject& o = make("Banner");
    image = &o.addComponent<engine::ui::Image>();
    image->sprite = kScenePicture;
    // Picture and button both start switched off, so that a showing is visible as a change in
    // each.
    image->setEnabled(false);
    o.addComponent<engine::ui::Button>().interactable = false;
    banner = &o.addComponent<WebTextFileChecker>();
    banner->img = engine::Ref<engine::ui::Image>(image);
    probe = &make("Daily").addComponent<PopupProbe>();
    banner->target = engine::Ref<engine::GameObject>(&probe->gameObject());
  }
  // Downloads only: the banner's own showing is left out of the count.
  void point(const test::HttpServer& server) {
    // runFor() does not limit its frame rate, so one real second may hold more than six seconds of
    // game time and the scheduled showing would add to asked.
    banner->cancelInvoke("show_Inagmae_Banner");
    banner->server = "http://" + server.host();
    // The picture's address is stored apart from the server's, so it must be rebuilt whenever the
    // server changes.
    banner->url = banner->server + WebTextFileChecker::kPicturePath;
    banner->probeAddress = server.url("/probe");
  }
  // Real time passes for the downloads; frames of 1/60 s for the game.
  void runFor(double realSeconds) {
    // The steady clock is unaffected by changes to the system time, which could otherwise cut the
    // wait short or stretch it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < until) frame(1.0 / 60.0);
  }

  // Plain pointers to components that the world owns; they stay valid because no test here
  // destroys the objects.
  engine::ui::Image* image = nullptr;
  WebTextFileChecker* banner = nullptr;
  PopupProbe* probe = nullptr;
};

TEST_F(BannerTest, OfflineTheBannerShowsWithTheScenesPictureFourToSixSecondsIn) {
  banner->server.clear();  // no promotion host: nothing is downloaded
  // 3.95 s is 237 frames, just short of the 4 s at which the banner may first show. The 126 frames
  // of the second run bring the total to 6.05 s, just past the latest moment, so whatever delay
  // was drawn falls between the two checks.
  run(3.95, 1.0 / 60.0);
  EXPECT_FALSE(image->enabled());
  EXPECT_EQ(probe->asked, 0);
  run(2.1, 1.0 / 60.0);
  EXPECT_TRUE(image->enabled());
  EXPECT_TRUE(banner->gameObject().getComponent<engine::ui::Button>()->interactable);
  EXPECT_EQ(image->sprite, kScenePicture);
  EXPECT_EQ(probe->asked, 1);
}

TEST_F(BannerTest, AGoodPictureReplacesTheScenesAndAsksForThePopupAgainAndTheLinkIsKeptAsItCame) {
  test::HttpServer server{{{"/probe", {200, "ok"}},
                           {"/gamelinks/gameimage.jpg", {200, pngBytes()}},
                           {"/gamelinks/veldtrun/gameurl.txt", {200, "https://grimfield.example/harbour\n"}}}};
  point(server);
  frame();  // Start: the menu's first opening asks the server
  runFor(1.0);
  // The line break is part of the expected link: the text is not trimmed.
  EXPECT_EQ(banner->callLink, "https://grimfield.example/harbour\n");
  // rfind with position 0 can match only at the start, so this asks whether the path begins with
  // "runtime/".
  EXPECT_EQ(image->sprite.path.rfind("runtime/", 0), 0u) << image->sprite.path;
  EXPECT_EQ(probe->asked, 1) << "the downloaded picture asks for the popup";
  // point() cancelled the scheduled showing, so it is called by hand to see what it adds.
  banner->show_Inagmae_Banner();
  EXPECT_EQ(probe->asked, 2) << "and the banner's own showing asks again";
  EXPECT_EQ(image->sprite.path.rfind("runtime/", 0), 0u) << "the showing keeps the downloaded picture";
}

TEST_F(BannerTest, NoFailedDownloadChangesTheBannerOrTheLink) {
  // Each case answers the probe properly, so that it is the downloads that fail. "404" lists
  // nothing else because the server gives that status to any path without a route. The picture
  // over the cap has (2 << 20) + 1 = 2,097,153 bytes, one more than 2 MiB.
  struct Case {
    const char* name;
    std::map<std::string, test::HttpServer::Route> routes;
  } cases[] = {
      {"404", {{"/probe", {200, "ok"}}}},
      {"not a picture", {{"/probe", {200, "ok"}}, {"/gamelinks/gameimage.jpg", {200, "<html>hello</html>"}},
                         {"/gamelinks/veldtrun/gameurl.txt", {500, "oops"}}}},
      {"over the cap", {{"/probe", {200, "ok"}}, {"/gamelinks/gameimage.jpg", {200, std::string((2 << 20) + 1, 'x')}},
                        {"/gamelinks/veldtrun/gameurl.txt", {200, std::string(5000, 'y')}}}},
      {"never answers", {{"/probe", {200, "ok"}}, {"/gamelinks/gameimage.jpg", {200, "", "", true}},
                         {"/gamelinks/veldtrun/gameurl.txt", {200, "", "", true}}}},
      {"redirect elsewhere", {{"/probe", {200, "ok"}},
                              {"/gamelinks/gameimage.jpg", {302, "", "Location: file:///etc/hostname\r\n"}},
                              {"/gamelinks/veldtrun/gameurl.txt", {302, "", "Location: ftp://127.0.0.1/x\r\n"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HttpServer server{c.routes};
    // Every pass has a new server on a port of its own, while the banner is shared by all of them.
    point(server);
    // A marker value: a failed download that blanked the link would show up as well as one that
    // stored the reply.
    banner->callLink = "kept";
    // The cases share one component, so both requests are started by hand for each of them.
    banner->startRoutine(banner->checkInternetConnection());
    banner->startRoutine(banner->Check());
    // A frame that blocked on the silent server would leave this count close to zero.
    const std::int64_t before = engine::Time::frameCount();
    runFor(0.8);
    EXPECT_GT(engine::Time::frameCount() - before, 10) << "no frame waits on the network";
    EXPECT_EQ(image->sprite, kScenePicture);
    EXPECT_EQ(banner->callLink, "kept");
    EXPECT_EQ(probe->asked, 0);
    // Ends requests still waiting, such as those of "never answers", before the server goes away
    // and the next case begins.
    banner->stopAllRoutines();
  }
}

// A server that is gone (nothing listens on its port any more): each of
// the menu's two requests says so once in the log, and the menu goes on.
TEST_F(BannerTest, AHostWhereNothingListensIsLoggedOnceARequestAndTheFramesGoOn) {
  {
    // Leaving this scope closes the listening socket, while the banner keeps the address of the
    // port.
    test::HttpServer gone{{}};
    point(gone);
  }
  engine::log::clearCaptured();
  frame();  // Start: the menu's first opening asks the server
  const std::int64_t before = engine::Time::frameCount();
  runFor(0.8);
  EXPECT_GT(engine::Time::frameCount() - before, 10) << "no frame waits on the network";
  const std::string& log = engine::log::captured();
  // The texts stop at the bracket, because what follows is the reason and may vary.
  for (const char* line : {"[info] promotion: no connection (", "[info] promotion: no store link ("}) {
    const auto first = log.find(line);
    ASSERT_NE(first, std::string::npos) << line << " in:\n" << log;
    // Searching from one past the first match finds only a second occurrence.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "once: " << line;
  }
  EXPECT_EQ(image->sprite, kScenePicture);
}

}  // namespace
