// The overlay: banners as labelled rectangles at their places on a
// 1280 x 720 screen, full-screen ads until tapped closed, a video panel
// with its countdown and skip button, and nothing at all headless.

#include <algorithm>

#include "ads_fixture.h"
#include "platform/ads/ads_core.h"
#include "platform/gui/gui.h"
#include "platform/device/screen.h"

namespace adstest {
namespace {

using Role = OverlayRect::Role;

// Every test here runs on a 1280 x 720 screen with the overlay switched on. The expected
// rectangles and tap points are literal pixels and hold for that size alone.
class OverlayTest : public AdsTest {
 protected:
  // The size checks are fatal, so on another screen the test stops here instead of failing later
  // on every rectangle. The base fixture may leave the overlay off, hence the explicit setting.
  void SetUp() override {
    ASSERT_EQ(engine::Screen::width(), 1280);
    ASSERT_EQ(engine::Screen::height(), 720);
    configure([](AdsSettings& s) { s.drawOverlay = true; });
  }

  // Returns copies in overlay order, so a test can keep the rectangles across a later tap or step
  // and still index them by position.
  std::vector<OverlayRect> withRole(Role role) const {
    std::vector<OverlayRect> found;
    for (const auto& item : ads.overlay())
      if (item.role == role) found.push_back(item);
    return found;
  }

  // Passes when some Quad command has exactly these four numbers, with no tolerance. Text commands
  // at the same spot do not count, so a label without its rectangle fails.
  static bool drewQuadAt(const PixelRect& r) {
    const auto commands = engine::GUI::commands();
    return std::any_of(commands.begin(), commands.end(), [&](const engine::GUI::DrawCommand& c) {
      return c.kind == engine::GUI::DrawCommand::Kind::Quad && c.x == r.x && c.y == r.y && c.width == r.width &&
             c.height == r.height;
    });
  }

  // Taps the middle: {480, 0, 320, 50} is tapped at (640, 25). The result of tapOverlay is
  // dropped, so callers must check what the tap changed.
  static void tapCentre(AdsService& ads, const PixelRect& r) {
    ads.tapOverlay(r.x + r.width / 2, r.y + r.height / 2);
  }

  // The order matters: load, wait half a second for the ad to arrive, show, then one step for the
  // events of showing. Emptying the journal last means a test sees only what happens after the ad
  // is up.
  std::shared_ptr<InterstitialAd> shownInterstitial() {
    auto ad = ads.createInterstitial("inter");
    journal.watch(*ad, "inter");
    ad->loadAd(plainRequest());
    stepFor(0.5);
    ad->show();
    step();
    journal.take();
    return ad;
  }
};

// The variant holds either a named position or a point. Size and point are in units, while the
// expected rectangle is in pixels, after scaling by pixelsPerUnit.
struct PlaceCase {
  const char* name;
  AdSize size;
  std::variant<AdPosition, AdPoint> place;
  float pixelsPerUnit;
  PixelRect expected;
};

TEST_F(OverlayTest, BannersSitAtTheirPlacesAsLabelledRectangles) {
  // A centred 320-wide banner starts at (1280 - 320) / 2 = 480, and a 50-high one at the bottom
  // starts at 720 - 50 = 670. At 2 pixels per unit the size doubles before it is aligned: 320 x 50
  // becomes 640 x 100, so bottom right is (1280 - 640, 720 - 100) = (640, 620). The smart banner
  // takes the full width.
  const PlaceCase cases[] = {
      {"top", AdSize::banner(), AdPosition::Top, 1, {480, 0, 320, 50}},
      {"bottom", AdSize::banner(), AdPosition::Bottom, 1, {480, 670, 320, 50}},
      {"top left", AdSize{300, 60}, AdPosition::TopLeft, 1, {0, 0, 300, 60}},
      {"top right", AdSize{300, 60}, AdPosition::TopRight, 1, {980, 0, 300, 60}},
      {"bottom left", AdSize::largeBanner(), AdPosition::BottomLeft, 1, {0, 620, 320, 100}},
      {"bottom right", AdSize::largeBanner(), AdPosition::BottomRight, 1, {960, 620, 320, 100}},
      {"centre", AdSize::mediumRectangle(), AdPosition::Center, 1, {490, 235, 300, 250}},
      {"smart at the bottom", AdSize::smartBanner(), AdPosition::Bottom, 1, {0, 670, 1280, 50}},
      {"x and y", AdSize::mediumRectangle(), AdPoint{15, 65}, 1, {15, 65, 300, 250}},
      {"x and y at 2 pixels per unit", AdSize::mediumRectangle(), AdPoint{15, 65}, 2, {30, 130, 600, 500}},
      {"bottom right at 2 pixels per unit", AdSize::banner(), AdPosition::BottomRight, 2, {640, 620, 640, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting outlives a pass of the loop, so each case sets its own scale before it creates
    // its banner.
    configure([&](AdsSettings& s) { s.pixelsPerUnit = c.pixelsPerUnit; });
    // createBanner is overloaded on the kind of place. std::get throws for the alternative not
    // held, so the variant is asked first.
    auto banner = std::holds_alternative<AdPoint>(c.place)
                      ? ads.createBanner("unit-7", c.size, std::get<AdPoint>(c.place))
                      : ads.createBanner("unit-7", c.size, std::get<AdPosition>(c.place));
    banner->loadAd(plainRequest());
    stepFor(0.5);
    const auto banners = withRole(Role::Banner);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].rect, c.expected);
    EXPECT_EQ(banners[0].label, "banner: unit-7");
    EXPECT_TRUE(drewQuadAt(c.expected));
    // The banner has to be gone before the next case, which expects exactly one on the overlay.
    banner->destroy();
    step();
    EXPECT_TRUE(withRole(Role::Banner).empty());
  }
}

TEST_F(OverlayTest, OnlyVisibleBannersAreDrawnAndTheySwallowTaps) {
  auto shown = ads.createBanner("shown", AdSize::banner(), AdPosition::Top);
  auto hidden = ads.createBanner("hidden", AdSize::banner(), AdPosition::Bottom);
  auto test = ads.createBanner("test", AdSize::banner(), AdPosition::Center);
  // Hidden before it is loaded: the arrival of an ad must not bring a hidden banner back.
  hidden->hide();
  for (auto* b : {&shown, &hidden}) (*b)->loadAd(plainRequest());
  // The test device in the request is what turns the label from "banner: " into "test banner: ".
  test->loadAd(AdRequest::Builder().addTestDevice("SIMULATOR").build());
  stepFor(0.5);
  auto banners = withRole(Role::Banner);
  // Two of three, in the order they were created, with the hidden one left out.
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0].label, "banner: shown");
  EXPECT_EQ(banners[1].label, "test banner: test");

  EXPECT_TRUE(ads.tapOverlay(500, 20));    // on the top banner
  EXPECT_FALSE(ads.tapOverlay(500, 700));  // where the hidden one would be
  // The centre banner spans x from 480 to 800, so this point is beside it and the tap is not
  // taken.
  EXPECT_FALSE(ads.tapOverlay(100, 300));

  test.reset();  // nobody holds it any more: it goes
  step();
  EXPECT_EQ(withRole(Role::Banner).size(), 1u);
}

TEST_F(OverlayTest, AnInterstitialCoversTheScreenUntilItsCloseLabelIsTapped) {
  auto banner = ads.createBanner("b", AdSize::banner(), AdPosition::Top);
  banner->loadAd(plainRequest());
  auto ad = shownInterstitial();
  stepFor(5.0);  // far past the headless close delay: it waits for the player
  EXPECT_TRUE(ad->isShowing());
  EXPECT_TRUE(journal.entries().empty());

  const auto& overlay = ads.overlay();
  ASSERT_EQ(overlay.size(), 3u);  // the banner below, the ad and its label on top
  EXPECT_EQ(overlay[0].role, Role::Banner);
  EXPECT_EQ(overlay[1].role, Role::FullScreenAd);
  EXPECT_EQ(overlay[1].rect, (PixelRect{0, 0, 1280, 720}));
  EXPECT_EQ(overlay[1].label, "interstitial: inter");
  EXPECT_EQ(overlay[2].role, Role::CloseLabel);
  EXPECT_EQ(overlay[2].label, "tap to close");

  tapCentre(ads, overlay[2].rect);
  // The ad stops showing within the tap itself, but its closed event waits for the next step, so
  // the journal is still empty here.
  EXPECT_FALSE(ad->isShowing());
  EXPECT_TRUE(journal.entries().empty());
  step();
  EXPECT_EQ(journal.take(), Entries{"inter:closed"});
  EXPECT_TRUE(withRole(Role::FullScreenAd).empty());
}

// The ad covers the whole screen and (100, 100) lies off its close label, so the tap counts as a
// click on the ad. It still closes the ad, and "left" must come before "closed".
TEST_F(OverlayTest, ATapOnTheAdItselfLeavesTheApplicationThenCloses) {
  auto ad = shownInterstitial();
  EXPECT_TRUE(ads.tapOverlay(100, 100));
  step();
  EXPECT_EQ(journal.take(), (Entries{"inter:left", "inter:closed"}));
}

TEST_F(OverlayTest, AVideoShowsItsCountdownAndASkipButtonThatSkips) {
  readyVideo();
  ads.video().show("video", journal.videoOptions("v"));
  step(150);  // 2.5 s in
  const auto countdown = withRole(Role::Countdown);
  ASSERT_EQ(countdown.size(), 1u);
  // Of the 5 s, 2.5 remain, and the label reads 3 rather than 2.
  EXPECT_EQ(countdown[0].label, "3");
  ASSERT_EQ(withRole(Role::VideoPanel).size(), 1u);
  EXPECT_EQ(withRole(Role::VideoPanel)[0].label, "video: video");

  EXPECT_TRUE(ads.tapOverlay(640, 360));  // the panel takes the tap, nothing else happens
  step();
  EXPECT_TRUE(journal.entries().empty());
  const auto skip = withRole(Role::SkipButton);
  ASSERT_EQ(skip.size(), 1u);
  EXPECT_EQ(skip[0].label, "skip");
  tapCentre(ads, skip[0].rect);
  step();
  // As with closing an interstitial, the result of a skip arrives in the step after the tap.
  EXPECT_EQ(journal.take(), Entries{"v:Skipped"});
  step();
  EXPECT_TRUE(withRole(Role::VideoPanel).empty());
}

TEST_F(OverlayTest, AnUnskippableVideoHasNoSkipButton) {
  readyVideo();
  ads.video().show("rewardedVideo", journal.videoOptions("v"));
  step();
  EXPECT_EQ(withRole(Role::VideoPanel).size(), 1u);
  EXPECT_TRUE(withRole(Role::SkipButton).empty());
  // The box comes from the overlay's own layout function, for this screen at scale 1, so the tap
  // lands on the right spot even if the layout changes. The video must play on.
  tapCentre(ads, engine::ads::detail::skipButtonBox(1280, 720, 1));  // where a skip button would be
  step();
  EXPECT_TRUE(ads.video().isShowing());
}

TEST_F(OverlayTest, HeadlessNothingIsDrawnNothingTakesTapsAndEventsStillCome) {
  // Overrides what SetUp switched on, before any ad exists.
  configure([](AdsSettings& s) { s.drawOverlay = false; });
  auto banner = ads.createBanner("b", AdSize::banner(), AdPosition::Top);
  journal.watch(*banner, "b");
  banner->loadAd(plainRequest());
  readyVideo();
  ads.video().show("video", journal.videoOptions("v"));
  step();
  EXPECT_TRUE(ads.overlay().empty());
  EXPECT_TRUE(engine::GUI::commands().empty());
  // The same point hits the top banner when the overlay is drawn.
  EXPECT_FALSE(ads.tapOverlay(500, 20));
  stepFor(ads.settings().videoSeconds);
  EXPECT_EQ(journal.take(), (Entries{"b:loaded", "v:Finished"}));
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// The labels are compared as a whole list, so a missing, extra or misordered text fails. They run
// from back to front: the banner, the ad over it, then the close label.
TEST_F(OverlayTest, EveryPlaceholderWritesItsLabelInsideItsBox) {
  auto banner = ads.createBanner("unit-7", AdSize::banner(), AdPosition::Top);
  banner->loadAd(plainRequest());
  // The half second waited in here also loads the banner, which gets no wait of its own. The
  // returned pointer is dropped, and no step follows before the commands are read.
  shownInterstitial();
  const auto commands = engine::GUI::commands();
  std::vector<std::string> labels;
  for (const auto& c : commands)
    if (c.kind == engine::GUI::DrawCommand::Kind::Text) {
      labels.push_back(c.text);
      EXPECT_EQ(c.anchor, engine::GUI::TextAnchor::MiddleCenter);
    }
  EXPECT_EQ(labels, (std::vector<std::string>{"banner: unit-7", "interstitial: inter", "tap to close"}));
}

}  // namespace
}  // namespace adstest
