// AdsManager over the local ad networks: units from the configuration,
// banner slots, interstitial and rewarded ads, videos with game pause.

#include <gtest/gtest.h>

#include "core/keys.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "services/ads_manager.h"
#include "support/game_fixture.h"

namespace {

using engine::ads::AdsService;

// Runs an AdsManager in the fixture's world against that world's AdsService, so a test moves time
// by frames and then reads the manager's ad objects, the network's state or the captured log. The
// usual order is manager(), fill() so that requested ads arrive, then a show call.
class AdsManagerTest : public GameTest {
 protected:
  // The captured log outlives a test, so lines left by an earlier one could satisfy logged() here.
  AdsManagerTest() { engine::log::clearCaptured(); }

  AdsManager& manager(bool testing = false) {
    auto& m = make("AdsManager").addComponent<AdsManager>();
    // Has to be set before the frame below: once that has run, the interstitial already exists
    // with its unit.
    m.isTesting = testing;
    frame();  // first active: the networks start
    return m;
  }

  // The extra 0.05 s is two and a half frames of 1/50 s, so after run() rounds to whole frames at
  // least two still fall past the latency.
  void fill() { run(network.settings().fillLatencySeconds + 0.05); }

  static bool logged(const std::string& line) { return engine::log::captured().find(line) != std::string::npos; }

  AdsService& network = world.service<AdsService>();
};

TEST_F(AdsManagerTest, UnitsComeFromTheConfigurationAndIsTestingSwapsInTheTestUnits) {
  for (bool testing : {false, true}) {
    SCOPED_TRACE(testing ? "testing" : "live");
    AdsManager& ads = manager(testing);
    // Two empty strings would compare equal further down, so an empty configuration has to end the
    // test here.
    ASSERT_FALSE(ads.Interstitial_Android.empty());
    ASSERT_FALSE(ads.testUnits.banner.empty());
    // The banner views are null until shown, and the checks below dereference them.
    ads.Show_Admob_Banner_Panel();
    const auto units = [&](const std::string& live, const std::string& test) { return testing ? test : live; };
    EXPECT_EQ(ads.interstitial->unitId(), units(ads.Interstitial_Android, ads.testUnits.interstitial));
    EXPECT_EQ(ads.rewardedAd->unitId(), units(ads.Rewarded_Android, ads.testUnits.rewarded));
    EXPECT_EQ(ads.bannerViewleft->unitId(), units(ads.BannerViewLeft_Android, ads.testUnits.banner));
    EXPECT_EQ(ads.bannerViewright->unitId(), units(ads.BannerViewRight_Android, ads.testUnits.banner));
    EXPECT_EQ(ads.Smart->unitId(), units(ads.Smart_Android, ads.testUnits.banner));
    EXPECT_EQ(ads.Medium_Rectangle->unitId(), units(ads.Medium_Rectangle_Android, ads.testUnits.banner));
    EXPECT_EQ(ads.admob_interstitial, ads.Interstitial_Android) << "the real unit, even while testing";
    EXPECT_EQ(ads.vidra_id, ads.Vidra_Id_Android);
    EXPECT_TRUE(network.video().isInitialized());
    // A manager still alive would make the next pass's manager remove itself, so this one goes
    // first.
    world.destroy(ads.gameObject());
    frame();
  }
}

TEST_F(AdsManagerTest, BannerSlotsSitWhereTheyBelongAndHidingBeforeAnyShowDoesNothing) {
  AdsManager& ads = manager();
  ads.Hide_Admob_Banner_Panel();
  EXPECT_FALSE(ads.bannerViewleft || ads.bannerViewright || ads.Smart || ads.Medium_Rectangle);
  EXPECT_EQ(engine::log::captured().find("[warning]"), std::string::npos) << engine::log::captured();

  ads.Show_Admob_Banner_Panel();
  fill();
  // On a 1280 by 720 screen the right banner ends at 980 + 300 = 1280 and the smart one at 670 +
  // 50 = 720, both flush with the edge. The rectangle starts at y 65, clear of the left banner,
  // which is 60 high.
  EXPECT_EQ(ads.bannerViewleft->frame(1280, 720, 1), (engine::ads::PixelRect{0, 0, 300, 60}));
  EXPECT_EQ(ads.bannerViewright->frame(1280, 720, 1), (engine::ads::PixelRect{980, 0, 300, 60}));
  EXPECT_EQ(ads.Smart->frame(1280, 720, 1), (engine::ads::PixelRect{0, 670, 1280, 50}));
  EXPECT_EQ(ads.Medium_Rectangle->frame(1280, 720, 1), (engine::ads::PixelRect{15, 65, 300, 250}));
  EXPECT_EQ(ads.admob_banner, ads.Medium_Rectangle_Android) << "the last one shown";
  ads.Hide_Admob_Banner_Panel();
  // Hiding destroys the views but leaves the four pointers set, so they can still be asked.
  for (auto* slot : {&ads.bannerViewleft, &ads.bannerViewright, &ads.Smart, &ads.Medium_Rectangle})
    EXPECT_TRUE((*slot)->isDestroyed());
}

TEST_F(AdsManagerTest, ASecondSmartBannerReplacesTheFirst) {
  AdsManager& ads = manager();
  ads.Show_AdmobBanner_Smart();
  // Keeps the first banner within reach once Smart points to its successor.
  const auto first = ads.Smart;
  ads.Show_AdmobBanner_Smart();
  EXPECT_TRUE(first->isDestroyed());
  EXPECT_NE(ads.Smart, first);
  fill();
  EXPECT_TRUE(ads.Smart->isVisible());
}

TEST_F(AdsManagerTest, AShownInterstitialIsReplacedAndAnUnloadedOneShowsNothing) {
  AdsManager& ads = manager();
  const auto first = ads.interstitial;
  ads.Show_AdmobInterstitial();  // still loading
  EXPECT_EQ(ads.interstitial, first);
  fill();
  EXPECT_TRUE(logged("HandleInterstitialLoaded event received"));
  // Showing a loaded interstitial puts a new one in the member at once, so the one on screen is
  // reachable only through the copy in first.
  ads.Show_AdmobInterstitial();
  EXPECT_TRUE(first->isShowing());
  EXPECT_NE(ads.interstitial, first);
  run(network.settings().headlessCloseSeconds + 0.1);
  EXPECT_TRUE(logged("HandleRewardBasedVideoClosed event received"));
}

TEST_F(AdsManagerTest, ShowVideoAdPausesTheGameWhileTheVideoPlays) {
  AdsManager& ads = manager();
  // A zone that is not ready still stops the game clock, but with no video playing the next frame
  // sets it going again.
  ads.ShowVideoAd(nullptr, "nowhere");
  EXPECT_TRUE(logged("Ad was not ready. Zone: nowhere"));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  frame();
  EXPECT_EQ(engine::Time::timeScale(), 1) << "one frame only";

  fill();
  engine::log::clearCaptured();
  // A scale other than 1 tells restoring the earlier value apart from simply resetting to normal
  // speed.
  engine::Time::setTimeScale(0.5f);
  ads.ShowVideoAd(nullptr, "");
  EXPECT_TRUE(logged("Showing ad for zone: \n")) << engine::log::captured();
  ASSERT_TRUE(network.video().isShowing());
  EXPECT_EQ(network.video().playing()->placementId, network.settings().defaultVideoPlacement);
  // The video has to count real time: at scale 0 the game's own time stands still and it would
  // never end.
  run(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(engine::Audio::paused());
  // One second has already played, so running the full length again ends well past the video's
  // end.
  run(network.settings().videoSeconds);
  EXPECT_FALSE(engine::Audio::paused());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "the scale of before the video";
}

TEST_F(AdsManagerTest, RewardsAreOnlyLogged) {
  AdsManager& ads = manager();
  ads.Show_AdmobRewardedAd();
  EXPECT_TRUE(logged("Rewarded ad is not ready yet"));
  fill();
  ads.Show_AdmobRewardedAd();
  ads.Show_Vidra_Rewarded_Video();
  run(network.settings().videoSeconds + network.settings().headlessCloseSeconds + 0.5);
  EXPECT_TRUE(logged("HandleRewardedAdRewarded event received for "));
  EXPECT_TRUE(logged("Player finished watching the video ad and is being rewarded with extra fuel."));
  // The store is new for each test, so a key exists only if something wrote it; even a written
  // zero would be caught.
  for (const char* key : {"Gold", "Gems", "Points", "Madikit", "MedicKits"}) EXPECT_FALSE(engine::Prefs::hasKey(key)) << key;
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  AdsManager& first = manager();
  // The second manager's object is gone after the frames, so only the first is examined from here
  // on.
  AdsManager& second = manager();
  frame();
  EXPECT_EQ(AdsManager::Instance.get(), &first);
  EXPECT_EQ(countNamed("AdsManager"), 1);
  // Objects in the persistent scene are kept when other scenes are replaced, so where the object
  // sits is what gets checked.
  EXPECT_EQ(first.gameObject().scene(), &world.persistentScene());
  (void)second;
}

TEST_F(AdsManagerTest, TheModuleListenerOnlyLogs) {
  Ad& ad = make("Ad").addComponent<Ad>();
  frame();
  EXPECT_TRUE(engine::Device::autoRotate());
  ad.onModuleFailedEvent("menu", "no fill", true);
  ad.onModuleCachedEvent("menu");
  EXPECT_TRUE(logged("onModuleFailed:menu:no fill:True"));
  EXPECT_TRUE(logged("onModuleCached:menu"));
  // The setting is static and the component's first frame turned it on; switching it off keeps it
  // from later tests.
  engine::Device::setAutoRotate(false);
}

}  // namespace
