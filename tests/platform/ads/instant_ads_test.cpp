// The instant form of the local networks: nothing shows, and every call
// completes at once with the events a real network sends for an ad the
// player dismisses, so no flow waits on an ad.

#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace adstest {
namespace {

class InstantAds : public AdsTest {
 protected:
  InstantAds() {
    configure([](AdsSettings& s) {
      s.instant = true;
      s.drawOverlay = true;  // instant wins: still nothing is drawn
    });
  }
};

TEST_F(InstantAds, LoadsFillInTheNextFrame) {
  auto banner = ads.createBanner("b", AdSize::banner(), AdPosition::Bottom);
  auto inter = ads.createInterstitial("i");
  auto reward = ads.createRewardedAd("r");
  journal.watch(*banner, "banner");
  journal.watch(*inter, "inter");
  journal.watch(*reward, "reward");
  banner->loadAd(plainRequest());
  inter->loadAd(plainRequest());
  reward->loadAd(plainRequest());
  step();
  EXPECT_EQ(journal.take(), (Entries{"banner:loaded", "inter:loaded", "reward:loaded"}));
  EXPECT_TRUE(banner->isVisible());
  EXPECT_TRUE(ads.overlay().empty()) << "no placeholder banner";
}

TEST_F(InstantAds, FullScreenAdsOpenAndCloseAtOnceAndARewardedAdGrantsNothing) {
  auto inter = ads.createInterstitial("i");
  auto reward = ads.createRewardedAd("r");
  journal.watch(*inter, "inter");
  journal.watch(*reward, "reward");
  inter->loadAd(plainRequest());
  reward->loadAd(plainRequest());
  step();
  journal.take();
  inter->show();
  reward->show();
  step();
  EXPECT_TRUE(ads.overlay().empty()) << "nothing covers the game";
  step();
  EXPECT_EQ(journal.take(), (Entries{"inter:opening", "reward:opening", "inter:closed", "reward:closed"}));
  EXPECT_FALSE(inter->isShowing());
  EXPECT_FALSE(reward->isShowing());
  EXPECT_FALSE(ads.tapOverlay(10, 10)) << "no overlay to tap";
}

TEST_F(InstantAds, EveryVideoEndsAsSkippedInTheNextFrame) {
  ads.video().initialize("game-1", false);
  step();
  ASSERT_TRUE(ads.video().isReady());
  ASSERT_TRUE(ads.video().isReady("rewardedVideo"));
  struct Case {
    const char* placement;  // the default one is skippable, "rewardedVideo" is not
  } cases[] = {{"video"}, {"rewardedVideo"}};
  for (const Case& c : cases) {
    ads.video().show(c.placement, journal.videoOptions(c.placement));
    EXPECT_TRUE(ads.overlay().empty());
    step();
    EXPECT_EQ(journal.take(), (Entries{std::string(c.placement) + ":Skipped"})) << c.placement;
    EXPECT_FALSE(ads.video().isShowing());
    step();
    EXPECT_TRUE(ads.video().isReady(c.placement)) << "refilled at once";
  }
}

}  // namespace
}  // namespace adstest
