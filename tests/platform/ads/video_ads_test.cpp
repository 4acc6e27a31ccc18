// The local video network: placements ready once initialised and filled,
// a video that plays for its length or is skipped, Failed for anything
// that cannot show; every result in a later frame.

#include "ads_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

namespace adstest {

// A component waiting for a video's result.
class ResultListener : public engine::Component {
  ENGINE_COMPONENT(ResultListener, engine::Component)
  std::vector<ShowResult> results;
  // Appends instead of overwriting, so a result delivered twice would show up as a second entry.
  void OnResult(ShowResult result) { results.push_back(result); }
};

ENGINE_REFLECT(ResultListener) {}

namespace {

using VideoTest = AdsTest;

// waitSeconds passes between the optional initialisation and the show. The warning is looked for
// as a part of the log, not as a whole line.
struct NotShownCase {
  const char* name;
  bool initialise;
  double waitSeconds;
  const char* placement;
  const char* warning;
};

TEST_F(VideoTest, APlacementThatCannotShowGivesFailedInALaterFrame) {
  const NotShownCase cases[] = {
      {"empty placement id", true, 1.0, "", "placement '' is not ready"},
      {"unknown placement", true, 1.0, "nowhere", "placement 'nowhere' is not ready"},
      {"not initialised", false, 1.0, "video", "placement 'video' is not ready"},
      {"before the fill latency", true, 0.25, "video", "placement 'video' is not ready"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, because an initialised network would carry over and spoil the
    // "not initialised" case.
    engine::World world{engine::WorldOptions{}};
    auto& ads = world.service<AdsService>();
    Journal journal;
    // The captured log is shared by all worlds. Two cases expect the same warning about 'video',
    // and without this the later one could pass on the earlier one's line.
    engine::log::clearCaptured();
    if (c.initialise) ads.video().initialize("game-1", false);
    for (double t = 0; t < c.waitSeconds; t += kFrame) world.step(kFrame);

    ads.video().show(c.placement, journal.videoOptions("v"));
    // show() must not call back from inside itself, even when it already knows the answer. The
    // Failed comes with the next step.
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_FALSE(ads.video().isShowing());
    world.step(kFrame);
    EXPECT_EQ(journal.take(), Entries{"v:Failed"});
    EXPECT_NE(engine::log::captured().find(c.warning), std::string::npos);
  }
}

TEST_F(VideoTest, AVideoPlaysForItsLengthThenFinishesAndItsPlacementRefills) {
  readyVideo();
  ads.video().show("video", journal.videoOptions("v"));
  EXPECT_TRUE(ads.video().isShowing());
  // A placement is used up as soon as its video starts, not when it ends.
  EXPECT_FALSE(ads.video().isReady("video"));
  step(299);  // 4.98 s of 5
  EXPECT_TRUE(ads.video().isShowing());
  EXPECT_TRUE(journal.entries().empty());
  // Frame 300 at 60 a second completes the 5 s, and the result arrives in that same frame.
  step();
  EXPECT_EQ(journal.take(), Entries{"v:Finished"});
  EXPECT_FALSE(ads.video().isShowing());
  EXPECT_FALSE(ads.video().isReady());
  // The refill takes the full latency again, counted from the end of the video.
  stepFor(ads.settings().fillLatencySeconds);
  EXPECT_TRUE(ads.video().isReady());
}

TEST_F(VideoTest, ASecondShowWhileOnePlaysFailsAndLeavesTheFirstPlaying) {
  readyVideo();
  ads.video().show("video", journal.videoOptions("first"));
  ads.video().show("rewardedVideo", journal.videoOptions("second"));
  step();
  EXPECT_EQ(journal.take(), Entries{"second:Failed"});
  // One step has already passed, so this runs a frame beyond the first video's end. A refused
  // second show must neither restart nor delay it.
  stepFor(ads.settings().videoSeconds);
  EXPECT_EQ(journal.take(), Entries{"first:Finished"});
}

TEST_F(VideoTest, SkippingASkippableVideoGivesSkippedAndAnUnskippableOneCannotBeSkipped) {
  readyVideo();
  ads.video().show("video", journal.videoOptions("v"));
  step(60);
  EXPECT_TRUE(ads.closeTopAd());
  // The second close is refused even though the Skipped result has not been delivered yet.
  EXPECT_FALSE(ads.closeTopAd());  // one skip per video
  EXPECT_TRUE(journal.entries().empty());
  step();
  EXPECT_EQ(journal.take(), Entries{"v:Skipped"});
  EXPECT_FALSE(ads.video().isShowing());
  stepFor(ads.settings().videoSeconds);
  EXPECT_TRUE(journal.entries().empty());  // no Finished after the skip

  // This placement was not used by the skipped video, so it is still ready from the start of the
  // test.
  ads.video().show("rewardedVideo", journal.videoOptions("rw"));
  // Both ways to skip are refused: asking the video service directly and closing the top ad.
  EXPECT_FALSE(ads.video().skip());
  EXPECT_FALSE(ads.closeTopAd());
  stepFor(ads.settings().videoSeconds);
  EXPECT_EQ(journal.take(), Entries{"rw:Finished"});
}

TEST_F(VideoTest, ResultsArriveWhileTheGameIsPaused) {
  // Set before the placements are filled, so the fill latency as well as the playing time must run
  // on real time, not on scaled game time.
  world.clock().setTimeScale(0);
  readyVideo();
  ads.video().show("video", journal.videoOptions("v"));
  stepFor(ads.settings().videoSeconds);
  EXPECT_EQ(journal.take(), Entries{"v:Finished"});
}

TEST_F(VideoTest, InitialisingAgainWithTheSameIdKeepsPlacementsReady) {
  readyVideo();
  // No step follows, so a repeated initialisation that restarted the fill latency would fail the
  // next check.
  ads.video().initialize("game-1", false);
  EXPECT_TRUE(ads.video().isReady());
  ads.video().show();
  ads.video().initialize("game-1", false);  // what the game does right after each show
  EXPECT_TRUE(ads.video().isShowing());
}

// Two separate refusals: an empty game id, then a valid id on a platform set as unsupported.
// Neither may leave the service half set up.
TEST_F(VideoTest, RefusedInitialisationsLeaveItUninitialised) {
  ads.video().initialize("", false);
  EXPECT_FALSE(ads.video().isInitialized());
  configure([](AdsSettings& s) { s.videoSupported = false; });
  EXPECT_FALSE(ads.video().isSupported());
  ads.video().initialize("game-1", true);
  EXPECT_FALSE(ads.video().isInitialized());
  // Time for a fill to arrive, so that "not ready" cannot merely mean "not yet".
  stepFor(1.0);
  EXPECT_FALSE(ads.video().isReady());
}

TEST_F(VideoTest, FailureShareOneNeverFillsAPlacement) {
  // Has to be set before initialising, which is when the placements start to fill.
  configure([](AdsSettings& s) { s.failureShare = 1; });
  ads.video().initialize("game-1", false);
  stepFor(5.0);
  EXPECT_FALSE(ads.video().isReady());
  EXPECT_FALSE(ads.video().isReady("rewardedVideo"));
}

TEST_F(VideoTest, ACallbackIsDroppedOnceItsOwnerIsDestroyed) {
  readyVideo();
  auto& stays = world.createObject("stays").addComponent<ResultListener>();
  engine::GameObject& gone = world.createObject("gone");
  Entries heardByGone;
  ShowOptions options;
  // The anchor ties the callback to the object: once the object is destroyed the result is dropped
  // instead of called.
  options.owner = gone.anchor();
  options.resultCallback = [&](ShowResult) { heardByGone.push_back("called"); };
  ads.video().show("video", options);  // finishes long after `gone` is destroyed
  // Fails at once but is delivered in a later step, after `gone` has been destroyed. It must still
  // reach `stays`, as dropping one owner's callback may not affect another's.
  ads.video().show("video", ShowOptions::calling(stays, &ResultListener::OnResult));  // Failed, as one plays
  world.destroy(gone);
  stepFor(ads.settings().videoSeconds);
  EXPECT_TRUE(heardByGone.empty());
  EXPECT_EQ(stays.results, std::vector<ShowResult>{ShowResult::Failed});
  // The video itself runs to its end without anyone left to hear the result.
  EXPECT_FALSE(ads.video().isShowing());
}

}  // namespace
}  // namespace adstest
