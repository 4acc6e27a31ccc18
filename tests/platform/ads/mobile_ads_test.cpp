// The local mobile ads network: loads that fill after a latency or fail,
// always reported in a later frame; banners shown, hidden and replaced;
// interstitials and rewarded ads that open, close and reward.

#include <memory>

#include "ads_fixture.h"

namespace adstest {
namespace {

// --- loads, the same for every kind of ad ------------------------------------

enum class Kind { Banner, Interstitial, Rewarded };

// One ad of any kind, seen through what a load needs.
struct AnyAd {
  // Keeps the ad alive without naming its type; the shared pointer still destroys it as what it
  // is.
  std::shared_ptr<void> handle;
  std::function<void(const AdRequest&)> load;
  std::function<bool()> isLoaded;
  // Points into the ad itself, so it is good only as long as the ad lives.
  engine::Event<>* loaded = nullptr;
};

// Makes an ad of the given kind and has the journal record it as "ad", whatever the kind, so that
// one expected sequence serves all three.
AnyAd makeAd(Kind kind, AdsService& ads, Journal& journal, std::string unitId) {
  switch (kind) {
    case Kind::Banner: {
      auto ad = ads.createBanner(unitId, AdSize::banner(), AdPosition::Top);
      journal.watch(*ad, "ad");
      // Both lambdas hold their own copy of the shared pointer, so the ad and the event pointed to
      // outlive this function.
      return {ad, [ad](const AdRequest& r) { ad->loadAd(r); }, [ad] { return ad->isLoaded(); }, &ad->onAdLoaded};
    }
    case Kind::Interstitial: {
      auto ad = ads.createInterstitial(unitId);
      journal.watch(*ad, "ad");
      return {ad, [ad](const AdRequest& r) { ad->loadAd(r); }, [ad] { return ad->isLoaded(); }, &ad->onAdLoaded};
    }
    case Kind::Rewarded: {
      auto ad = ads.createRewardedAd(unitId);
      journal.watch(*ad, "ad");
      return {ad, [ad](const AdRequest& r) { ad->loadAd(r); }, [ad] { return ad->isLoaded(); }, &ad->onAdLoaded};
    }
  }
  // Reached only with a value outside the enum. The functions are then empty, and calling one
  // throws.
  return {};
}

class LoadTest : public AdsTest, public testing::WithParamInterface<Kind> {
 protected:
  AnyAd make(std::string unitId = "unit-1") { return makeAd(GetParam(), ads, journal, std::move(unitId)); }
};

TEST_P(LoadTest, FillsOnceTheLatencyHasPassedAndNeverInsideTheCall) {
  AnyAd ad = make();
  ad.load(plainRequest());
  // Nothing may be reported from inside loadAd() itself.
  EXPECT_TRUE(journal.entries().empty());
  step(29);  // 0.483 s of the 0.5 s latency
  EXPECT_TRUE(journal.entries().empty());
  EXPECT_FALSE(ad.isLoaded());
  // The 30th frame makes 30/60 = 0.5 s, which is the latency.
  step();
  EXPECT_EQ(journal.take(), Entries{"ad:loaded"});
  EXPECT_TRUE(ad.isLoaded());
}

TEST_P(LoadTest, WithNoLatencyAReloadFromTheHandlerReportsInTheNextFrame) {
  configure([](AdsSettings& s) { s.fillLatencySeconds = 0; });
  AnyAd ad = make();
  int reloads = 0;
  ad.loaded->add(&reloads, [&] {
    // Only the first fill loads again. Without this guard each fill would start another load, and
    // the journal would get a new entry every frame.
    if (reloads++ > 0) return;
    const auto before = journal.entries().size();
    ad.load(plainRequest());
    EXPECT_EQ(journal.entries().size(), before);  // nothing raised inside the handler
  });

  ad.load(plainRequest());
  EXPECT_TRUE(journal.entries().empty());
  step();
  EXPECT_EQ(journal.take(), Entries{"ad:loaded"});
  // The second entry belongs to the load made inside the handler, which had to wait for a frame of
  // its own.
  step();
  EXPECT_EQ(journal.take(), Entries{"ad:loaded"});
}

TEST_P(LoadTest, FailureShareOneFailsEveryLoadWithAReason) {
  configure([](AdsSettings& s) { s.failureShare = 1; });
  AnyAd ad = make();
  for (int attempt = 0; attempt < 5; ++attempt) {
    ad.load(plainRequest());
    // A failure for want of a fill takes the same latency as a fill, so each attempt needs the
    // full half second.
    stepFor(0.5);
    EXPECT_EQ(journal.take(), Entries{"ad:failed no fill"});
    EXPECT_FALSE(ad.isLoaded());
  }
}

TEST_P(LoadTest, AnEmptyUnitIdFailsInTheNextFrameWithItsReason) {
  AnyAd ad = make("");
  ad.load(plainRequest());
  EXPECT_TRUE(journal.entries().empty());
  // One frame is enough although the latency is still 0.5 s: a load that cannot succeed is refused
  // without waiting for it.
  step();
  EXPECT_EQ(journal.take(), Entries{"ad:failed the ad unit id is empty"});
  EXPECT_FALSE(ad.isLoaded());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LoadTest, testing::Values(Kind::Banner, Kind::Interstitial, Kind::Rewarded),
                         [](const testing::TestParamInfo<Kind>& info) {
                           // These become the suffixes of the test names, so they must differ from
                           // each other and hold only letters, digits or underscores.
                           switch (info.param) {
                             case Kind::Banner: return "Banner";
                             case Kind::Interstitial: return "Interstitial";
                             case Kind::Rewarded: return "Rewarded";
                           }
                           return "Unknown";
                         });

// Which of `count` loads fail under a share of 0.5 with `seed`.
std::vector<bool> failuresWithSeed(std::uint64_t seed, int count) {
  // A world of its own for each call, with the seed set before the first load, so that the result
  // depends only on the seed and the count and not on earlier calls.
  engine::World world{engine::WorldOptions{}};
  auto& ads = world.service<AdsService>();
  AdsSettings settings;
  settings.failureShare = 0.5;
  settings.seed = seed;
  ads.configure(settings);
  std::vector<bool> failed;
  std::vector<std::shared_ptr<InterstitialAd>> pending;
  for (int i = 0; i < count; ++i) {
    auto ad = ads.createInterstitial("unit");
    // Each load adds one value, true for a failure and false for a fill, in the order the reports
    // arrive.
    ad->onAdFailedToLoad.add(&failed, [&failed](const std::string&) { failed.push_back(true); });
    ad->onAdLoaded.add(&failed, [&failed] { failed.push_back(false); });
    ad->loadAd(AdRequest::Builder().build());
    // Holds the handles until the stepping is over.
    pending.push_back(ad);
  }
  // The default latency of 0.5 s takes 30 frames; this is one more.
  for (int frame = 0; frame < 31; ++frame) world.step(kFrame);
  return failed;
}

TEST(LoadFailures, TheSameSeedFailsTheSameLoadsAndAShareFailsSomeOfThem) {
  const auto first = failuresWithSeed(7, 40);
  // Each of the 40 loads reported exactly one outcome. An assertion, because the comparisons below
  // mean little on a short list.
  ASSERT_EQ(first.size(), 40u);
  EXPECT_EQ(first, failuresWithSeed(7, 40));
  EXPECT_NE(first, failuresWithSeed(8, 40));
  // A share of 0.5 makes about 20 failures out of 40 likely. The wide bounds, 6 to 34, only rule
  // out a share that is taken as nearly none or nearly all. With the seed fixed, the count is the
  // same on every run.
  const auto failures = std::count(first.begin(), first.end(), true);
  EXPECT_GT(failures, 5);
  EXPECT_LT(failures, 35);
}

// --- the request builder -----------------------------------------------------

TEST(AdRequestBuilder, KeepsWhatTheGameAsksForAndLeavesOutEmptyEntries) {
  // These tests do not use the fixture, which otherwise clears the log.
  engine::log::clearCaptured();
  const AdRequest request = AdRequest::Builder()
                                .addTestDevice("SIMULATOR")
                                .addTestDevice("SIMULATOR")
                                .addTestDevice("")
                                .addKeyword("game")
                                .addKeyword("")
                                .setGender(Gender::Male)
                                .tagForChildDirectedTreatment(false)
                                .build();
  // The same device added twice is kept once, and the empty id is dropped with a line in the log.
  EXPECT_EQ(request.testDevices(), Entries{"SIMULATOR"});
  EXPECT_EQ(request.keywords(), Entries{"game"});
  EXPECT_EQ(request.gender(), Gender::Male);
  // An explicit false is kept apart from never having been asked, which the plain request below
  // gives as nullopt.
  EXPECT_EQ(request.childDirected(), std::optional<bool>(false));
  EXPECT_TRUE(request.fromTestDevice());
  EXPECT_NE(engine::log::captured().find("an empty test device id was left out"), std::string::npos);
  EXPECT_NE(engine::log::captured().find("an empty keyword was left out"), std::string::npos);

  const AdRequest plain = AdRequest::Builder().build();
  EXPECT_FALSE(plain.fromTestDevice());
  EXPECT_EQ(plain.childDirected(), std::nullopt);
}

// --- banners -----------------------------------------------------------------

using BannerTest = AdsTest;

TEST_F(BannerTest, HideBeforeAnyShowKeepsTheLoadedBannerHiddenUntilShown) {
  auto banner = ads.createBanner("unit-left", AdSize{300, 60}, AdPosition::TopLeft);
  journal.watch(*banner, "left");
  // The hide is remembered through the fill: the banner then counts as loaded but not visible,
  // until show() is called.
  banner->hide();
  banner->loadAd(plainRequest());
  stepFor(0.5);
  EXPECT_EQ(journal.take(), Entries{"left:loaded"});
  EXPECT_TRUE(banner->isLoaded());
  EXPECT_FALSE(banner->isVisible());
  banner->show();
  EXPECT_TRUE(banner->isVisible());
}

TEST_F(BannerTest, ShowBeforeTheFillMakesItVisibleOnceLoaded) {
  auto banner = ads.createBanner("unit", AdSize::banner(), AdPosition::Bottom);
  banner->show();
  // Wanting to be shown is not enough; there is nothing to see before the fill.
  EXPECT_FALSE(banner->isVisible());
  banner->loadAd(plainRequest());
  stepFor(0.5);
  EXPECT_TRUE(banner->isVisible());
}

TEST_F(BannerTest, TwoSmartBannersInARowEachLoadOnTheirOwn) {
  // As a slot does it: destroy what it holds, then create and load anew.
  auto first = ads.createBanner("smart", AdSize::smartBanner(), AdPosition::Bottom);
  journal.watch(*first, "first");
  first->loadAd(plainRequest());
  // 10 of the 30 frames of latency, so the first banner's load is still on its way when it is
  // destroyed. Its report must not arrive later.
  step(10);
  first->destroy();
  auto second = ads.createBanner("smart", AdSize::smartBanner(), AdPosition::Bottom);
  journal.watch(*second, "second");
  second->loadAd(plainRequest());
  stepFor(1.0);
  EXPECT_EQ(journal.take(), Entries{"second:loaded"});
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(second->isVisible());

  // Destroying again, and loading a destroyed banner, are harmless.
  first->destroy();
  first->loadAd(plainRequest());
  stepFor(1.0);
  EXPECT_TRUE(journal.entries().empty());
  // The ignored load raises no failure event; the log is the only trace of it.
  EXPECT_NE(engine::log::captured().find("was destroyed: load ignored"), std::string::npos);
}

TEST_F(BannerTest, AnInvalidSizeFailsWithTheSizeInTheReason) {
  auto banner = ads.createBanner("unit", AdSize{0, 50}, AdPosition::Top);
  journal.watch(*banner, "b");
  banner->loadAd(plainRequest());
  // Refused in the next frame, like an empty unit id, without waiting for the latency.
  step();
  EXPECT_EQ(journal.take(), Entries{"b:failed the banner size 0 x 50 is not valid"});
}

TEST_F(BannerTest, AFailedRefreshKeepsTheAdItShows) {
  auto banner = ads.createBanner("unit", AdSize::banner(), AdPosition::Top);
  banner->loadAd(plainRequest());
  stepFor(0.5);
  // Set only after the first fill, so that just the refresh fails. The journal also starts
  // watching here, which keeps the first "loaded" out of it.
  configure([](AdsSettings& s) { s.failureShare = 1; });
  journal.watch(*banner, "b");
  banner->loadAd(plainRequest());
  stepFor(0.5);
  EXPECT_EQ(journal.take(), Entries{"b:failed no fill"});
  EXPECT_TRUE(banner->isVisible());
}

// --- interstitials and rewarded ads ------------------------------------------

using FullScreenTest = AdsTest;

TEST_F(FullScreenTest, AnInterstitialNotLoadedDoesNotShow) {
  auto ad = ads.createInterstitial("inter");
  journal.watch(*ad, "inter");
  ad->show();
  stepFor(2.0);
  // An interstitial has no event for a failed show, unlike a rewarded ad, so the refusal is found
  // only in the log.
  EXPECT_TRUE(journal.entries().empty());
  EXPECT_FALSE(ad->isShowing());
  EXPECT_NE(engine::log::captured().find("interstitial 'inter' not shown: it is not loaded"), std::string::npos);
}

TEST_F(FullScreenTest, HeadlessAnInterstitialOpensAndClosesByItselfEvenWhenItsHandleIsDropped) {
  auto ad = ads.createInterstitial("inter");
  journal.watch(*ad, "inter");
  ad->loadAd(plainRequest());
  stepFor(0.5);
  journal.take();

  ad->show();
  // The loaded state goes at once, though the opening is reported only in the next frame.
  EXPECT_FALSE(ad->isLoaded());  // spent by the show
  EXPECT_TRUE(journal.entries().empty());
  // Drops the test's only handle while the ad is about to open. Both events must still arrive, so
  // the listeners have to live on until it has closed.
  ad.reset();  // the game moves on to the next interstitial
  step();
  EXPECT_EQ(journal.take(), Entries{"inter:opening"});
  stepFor(ads.settings().headlessCloseSeconds);
  EXPECT_EQ(journal.take(), Entries{"inter:closed"});
}

TEST_F(FullScreenTest, ASpentInterstitialNeedsANewLoadToShowAgain) {
  auto ad = ads.createInterstitial("inter");
  journal.watch(*ad, "inter");
  ad->loadAd(plainRequest());
  stepFor(0.5);
  ad->show();
  stepFor(2.0);
  journal.take();
  // Ignored, since the first show used up the load. It must not be kept for later either: the new
  // load below brings exactly one opening.
  ad->show();
  stepFor(2.0);
  EXPECT_TRUE(journal.entries().empty());
  ad->loadAd(plainRequest());
  stepFor(0.5);
  ad->show();
  stepFor(2.0);
  EXPECT_EQ(journal.take(), (Entries{"inter:loaded", "inter:opening", "inter:closed"}));
}

TEST_F(FullScreenTest, ALoadWhileShowingIsRefusedWithAReason) {
  configure([](AdsSettings& s) { s.drawOverlay = true; });
  auto ad = ads.createInterstitial("inter");
  journal.watch(*ad, "inter");
  ad->loadAd(plainRequest());
  stepFor(0.5);
  ad->show();
  // The show came first, so its opening is reported ahead of the refusal. The refused load leaves
  // the ad on screen as it was.
  ad->loadAd(plainRequest());
  step();
  EXPECT_EQ(journal.take(), (Entries{"inter:loaded", "inter:opening",
                                     "inter:failed the interstitial is showing; load a new one instead"}));
  EXPECT_TRUE(ad->isShowing());
}

TEST_F(FullScreenTest, ARewardedAdRewardsAsItClosesAndFailsToShowWhenNotLoaded) {
  configure([](AdsSettings& s) { s.reward = {"fuel", 3}; });
  auto ad = ads.createRewardedAd("rewarded");
  journal.watch(*ad, "rw");
  ad->show();
  EXPECT_TRUE(journal.entries().empty());
  step();
  // Reported as an event, but in the next frame and not inside show().
  EXPECT_EQ(journal.take(), Entries{"rw:failedToShow it is not loaded"});

  // The test device in the request is what makes showsTestAd() true below.
  ad->loadAd(AdRequest::Builder().addTestDevice("SIMULATOR").build());
  stepFor(0.5);
  ad->show();
  // Six frames: enough for the opening, and still before the ad would close by itself.
  stepFor(0.1);
  EXPECT_TRUE(ad->showsTestAd());
  EXPECT_EQ(journal.take(), (Entries{"rw:loaded", "rw:opening"}));
  EXPECT_TRUE(ads.closeTopAd());
  step();
  // The reward comes before the close, so a game that resumes on the close already has it.
  EXPECT_EQ(journal.take(), (Entries{"rw:reward fuel 3", "rw:closed"}));
  // Nothing is open any more, so there is nothing to close.
  EXPECT_FALSE(ads.closeTopAd());
}

TEST_F(FullScreenTest, EventsStillArriveWhileTheGameIsPaused) {
  // Stops the game clock, which still reads 0 at the end. The latency and the closing delay must
  // therefore run on real time.
  world.clock().setTimeScale(0);
  auto ad = ads.createRewardedAd("rewarded");
  journal.watch(*ad, "rw");
  ad->loadAd(plainRequest());
  stepFor(0.5);
  ad->show();
  // The extra 0.1 s leaves room for the opening, which takes a frame before the closing delay has
  // passed.
  stepFor(0.1 + ads.settings().headlessCloseSeconds);
  EXPECT_EQ(journal.take(), (Entries{"rw:loaded", "rw:opening", "rw:reward coins 10", "rw:closed"}));
  EXPECT_EQ(world.clock().time(), 0.0);
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// --- the mediation network ---------------------------------------------------

TEST_F(AdsTest, MediationModuleEventsArriveInALaterFrameWithTheirDetails) {
  MediationNetwork& network = ads.mediation();
  Entries heard;
  // Builds a listener that notes the event's name and its placement. Only the failed event carries
  // more, so it gets its own listener below.
  auto hear = [&](const char* what) {
    return [&heard, what](const std::string& placement) { heard.push_back(std::string(what) + " " + placement); };
  };
  // The listeners are added in another order than the events are posted, so the order heard at the
  // end is that of the posts.
  network.onModuleClosed.add(&heard, hear("closed"));
  network.onModuleLoaded.add(&heard, hear("loaded"));
  network.onModuleCached.add(&heard, hear("cached"));
  network.onModuleFailed.add(&heard, [&](const std::string& placement, const std::string& error, bool cached) {
    heard.push_back(engine::log::cat("failed ", placement, " ", error, " ", cached));
  });
  network.post({ModuleEvent::Kind::Loaded, "start", "", false});
  network.post({ModuleEvent::Kind::Cached, "start", "", false});
  network.post({ModuleEvent::Kind::Failed, "pause", "timeout", true});
  network.post({ModuleEvent::Kind::Closed, "start", "", false});
  // post() only queues; the listeners run in the next step.
  EXPECT_TRUE(heard.empty());
  step();
  EXPECT_EQ(heard, (Entries{"loaded start", "cached start", "failed pause timeout 1", "closed start"}));
}

TEST_F(AdsTest, SettingsOutOfRangeAreBroughtIntoRangeAndSaidSo) {
  AdsSettings settings;
  settings.failureShare = 1.5;
  settings.fillLatencySeconds = -1;
  settings.pixelsPerUnit = 0;
  settings.defaultVideoPlacement = "elsewhere";
  // Called on the service directly, because the fixture's configure() fails on any message. One
  // message covers all four settings.
  const auto message = ads.configure(settings);
  ASSERT_TRUE(message);
  for (const char* said : {"failureShare 1.5 taken as 1", "fillLatencySeconds -1 taken as 0",
                           "pixelsPerUnit 0 taken as 1", "'elsewhere' is not among the placements"})
    EXPECT_NE(message->find(said), std::string::npos) << said;
  // The service keeps the corrected values, not the ones passed in: 1.5 became 1, -1 became 0, and
  // 0 pixels per unit became 1.
  EXPECT_EQ(ads.settings().failureShare, 1.0);
  EXPECT_EQ(ads.settings().fillLatencySeconds, 0.0);
  EXPECT_EQ(ads.settings().pixelsPerUnit, 1.0f);
}

}  // namespace
}  // namespace adstest
