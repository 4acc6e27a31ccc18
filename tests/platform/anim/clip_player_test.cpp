/*
 * Drives a ClipPlayer on Body through small steps of world time and reads the result from the
 * transforms of Arm and Hand. The expected numbers come from the slide clips, where Arm's x is
 * twice the clip time, so a position tells which clip time was sampled. Tests list the clips,
 * request one, run the world and then compare pose and playing state. The parameterized suites
 * vary wrap mode, repeated requests, speed and autoplay over one body each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "anim_fixture.h"

namespace {

using engine::ClipPlayer;
using engine::Vec3;

class ClipPlayerTest : public test::AnimTest {
 protected:
  // A player on Body that knows the given clips; its Start runs on the first step.
  ClipPlayer& playerWith(std::vector<std::string> clips, std::string defaultClip = {}) {
    // The fields are filled in after the component is added but before any step, so Start already
    // sees them.
    ClipPlayer& player = body.addComponent<ClipPlayer>();
    player.clips = std::move(clips);
    player.defaultClip = std::move(defaultClip);
    return player;
  }

  float armX() const { return arm.transform().localPosition().x; }
};

TEST_F(ClipPlayerTest, SamplesTheChildrenBetweenKeysAtKnownTimes) {
  ClipPlayer& player = playerWith({"slide_once"});
  ASSERT_TRUE(player.play("slide_once"));
  // slide: Arm x 0 -> 2 and yaw 0 -> 90 degrees, Arm/Hand scale 1 -> 3, over 1 s.
  for (double t : {0.25, 0.5, 0.75}) {
    SCOPED_TRACE("t = " + std::to_string(t));
    // Two steps make a quarter second, and the loop adds up: the second pass samples t = 0.5,
    // where x is 1, yaw is 45 and the scale is 2.
    step(2, kEighth);
    EXPECT_NEAR(armX(), 2 * t, 1e-5);
    EXPECT_NEAR(yawOf(arm), 90 * t, 1e-3);
    EXPECT_NEAR(hand.transform().localScale().x, 1 + 2 * t, 1e-5);
    EXPECT_FLOAT_EQ(body.transform().localPosition().x, 0) << "the clip has no curves on the player's own object";
  }
}

struct WrapCase {
  const char* clip;
  bool playingAfterEnd;
  float armXAt1_25;  // 1.25 s after play
};

class ClipWrapTest : public ClipPlayerTest, public testing::WithParamInterface<WrapCase> {};

// The first check falls inside the one-second clip at 0.875 s, the second past its end at 0.875 +
// 0.375 = 1.25 s. For the loop that is clip time 0.25, hence x = 0.5. A clamped clip still counts
// as playing while it holds its end.
TEST_P(ClipWrapTest, TheWrapModeDecidesWhatHappensAtTheEnd) {
  const WrapCase& c = GetParam();
  ClipPlayer& player = playerWith({c.clip});
  player.play(c.clip);
  run(0.875);
  EXPECT_TRUE(player.isPlaying(c.clip));
  run(0.375);
  EXPECT_EQ(player.isPlaying(c.clip), c.playingAfterEnd);
  EXPECT_EQ(player.isPlaying(), c.playingAfterEnd);
  EXPECT_NEAR(armX(), c.armXAt1_25, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipWrapTest,
                         testing::Values(WrapCase{"slide_once", false, 2},   // stops on its last pose
                                         WrapCase{"slide_loop", true, 0.5},  // a quarter into the second loop
                                         WrapCase{"slide_clamp", true, 2}),  // holds its last pose
                         [](const auto& info) { return std::string(info.param.clip); });

TEST_F(ClipPlayerTest, AFinishedOnceClipStartsAgainFromItsBeginning) {
  ClipPlayer& player = playerWith({"slide_once"});
  player.play("slide_once");
  run(1.25);
  ASSERT_FALSE(player.isPlaying());
  // A finished clip is no longer current, so the next play() is a new start and not a repeat that
  // would be ignored.
  EXPECT_TRUE(player.currentClip().empty());
  player.play("slide_once");
  run(0.25);
  EXPECT_NEAR(armX(), 0.5, 1e-5);
}

// The fade starts from the pose at the moment of the request, which stays fixed because the old
// clip stops. Half-way, x is midway between 1 and 0, so 0.5; had the slide run on to 1.5, x would
// be 0.75.
TEST_F(ClipPlayerTest, CrossFadeBlendsFromThePoseShownIntoTheTarget) {
  ClipPlayer& player = playerWith({"slide_loop", "raise"});
  player.play("slide_loop");
  run(0.5);  // Arm at (1, 0, 0), yaw 45
  ASSERT_TRUE(player.crossFade("raise", 0.5f));
  EXPECT_EQ(player.currentClip(), "raise");
  EXPECT_FALSE(player.isPlaying("slide_loop")) << "the clip left behind stops at once";

  run(0.25);  // half-way: raise holds Arm at (0, 4, 0), yaw 0
  EXPECT_NEAR(armX(), 0.5, 1e-5);
  EXPECT_NEAR(arm.transform().localPosition().y, 2, 1e-5);
  EXPECT_NEAR(yawOf(arm), 22.5, 1e-3);
  // The scale had reached 1 + 2 * 0.5 = 2 when the fade began, and raise has no curve to change
  // it.
  EXPECT_NEAR(hand.transform().localScale().x, 2, 1e-5) << "what the target does not animate stays as it was";

  run(0.25);
  EXPECT_NEAR(armX(), 0, 1e-5);
  EXPECT_NEAR(arm.transform().localPosition().y, 4, 1e-5);
  // Time past the end of the fade must neither overshoot the target pose nor end the clip.
  run(0.25);
  EXPECT_NEAR(arm.transform().localPosition().y, 4, 1e-5);
  EXPECT_TRUE(player.isPlaying("raise"));
}

struct RepeatCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  bool (*request)(ClipPlayer&);
};

class ClipRepeatTest : public ClipPlayerTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(ClipRepeatTest, ARequestForTheClipAlreadyPlayingDoesNotRestartIt) {
  ClipPlayer& player = playerWith({"slide_loop"});
  player.play("slide_loop");
  run(0.5);
  ASSERT_TRUE(GetParam().request(player));
  run(0.25);
  // Undisturbed, the clip is at 0.75 s and x is 1.5. A restart would have left it at 0.25 s with x
  // = 0.5.
  EXPECT_NEAR(armX(), 1.5, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ClipRepeatTest,
    testing::Values(RepeatCase{"play", [](ClipPlayer& p) { return p.play("slide_loop"); }},
                    RepeatCase{"crossFade", [](ClipPlayer& p) { return p.crossFade("slide_loop", 0.3f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// After 0.25 s of a one-second fade, raise has a quarter of the weight. Asking for it again with
// play() drops the rest of the fade: y is 4 at the next check, where a fade still running would
// give 4 * 0.375 = 1.5.
TEST_F(ClipPlayerTest, PlayCutsAFadeShortToFullWeight) {
  ClipPlayer& player = playerWith({"slide_loop", "raise"});
  player.play("slide_loop");
  run(0.5);
  player.crossFade("raise", 1.0f);
  run(0.25);
  player.play("raise");
  run(0.125);
  EXPECT_NEAR(arm.transform().localPosition().y, 4, 1e-5);
}

struct SpeedCase {
  const char* name;
  float speed;
  float timeScale;
  // The first 0.25 s brings x to 0.5, then the clip moves on by 0.25 * speed * timeScale. Double
  // speed reaches 0.25 + 0.5 = 0.75 s, so x = 1.5; backwards returns to 0 s, so x = 0.
  float armXAfter;  // Arm x after 0.25 s at 1, then 0.25 s with these
};

class ClipSpeedTest : public ClipPlayerTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(ClipSpeedTest, SpeedAndTimeScaleDecideHowFastTheClipRuns) {
  const SpeedCase& c = GetParam();
  ClipPlayer& player = playerWith({"slide_loop"});
  player.play("slide_loop");
  run(0.25);
  player.setSpeed("slide_loop", c.speed);
  world.clock().setTimeScale(c.timeScale);
  run(0.25);
  EXPECT_NEAR(armX(), c.armXAfter, 1e-5);
  EXPECT_FLOAT_EQ(player.speed("slide_loop"), c.speed);
  // Neither speed 0 nor a negative speed ends the clip, and neither does a stopped clock.
  EXPECT_TRUE(player.isPlaying("slide_loop"));
}

INSTANTIATE_TEST_SUITE_P(Speeds, ClipSpeedTest,
                         testing::Values(SpeedCase{"normal", 1, 1, 1.0f},
                                         SpeedCase{"double", 2, 1, 1.5f},
                                         SpeedCase{"held", 0, 1, 0.5f},
                                         SpeedCase{"backwards", -1, 1, 0.0f},
                                         SpeedCase{"paused", 1, 0, 0.5f},
                                         SpeedCase{"slow_motion", 1, 0.5f, 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipPlayerTest, DoubleSpeedEndsAOnceClipInHalfTheTime) {
  ClipPlayer& player = playerWith({"slide_once"});
  // The speed is set before play() and must still hold once the clip starts: 0.375 s covers 0.75 s
  // of the clip, and 0.5 s covers all of it.
  player.setSpeed("slide_once", 2);
  player.play("slide_once");
  run(0.375);
  EXPECT_TRUE(player.isPlaying());
  run(0.125);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_NEAR(armX(), 2, 1e-5);
}

// Both requests fail on the name alone, without a step, and the second adds no further warning.
TEST_F(ClipPlayerTest, AnUnknownClipIsRefusedWithOneWarning) {
  ClipPlayer& player = playerWith({"slide_loop"});
  EXPECT_FALSE(player.play("never_listed"));
  EXPECT_FALSE(player.crossFade("never_listed"));
  EXPECT_FALSE(player.hasClip("never_listed"));
  EXPECT_EQ(warningsAbout("\"never_listed\""), 1);
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(ClipPlayerTest, AListedClipWithoutAFileIsRefusedWithOneWarning) {
  ClipPlayer& player = playerWith({"no_such_clip_file"});
  // hasClip() answers from the list of names, so it is true even for a clip whose file cannot be
  // read.
  EXPECT_TRUE(player.hasClip("no_such_clip_file"));
  EXPECT_FALSE(player.play("no_such_clip_file"));
  EXPECT_FALSE(player.play("no_such_clip_file"));
  EXPECT_TRUE(logged("clips/no_such_clip_file.json: cannot be read"));
  EXPECT_EQ(warningsAbout("\"no_such_clip_file\""), 1);
}

struct AutoCase {
  const char* name;
  bool playAutomatically;
  bool playing;
};

class ClipAutoplayTest : public ClipPlayerTest, public testing::WithParamInterface<AutoCase> {};

TEST_P(ClipAutoplayTest, TheDefaultClipStartsWhenFirstActiveIfAsked) {
  // The list of clips is empty here: the default clip plays without being listed in it.
  ClipPlayer& player = playerWith({}, "slide_loop");
  player.playAutomatically = GetParam().playAutomatically;
  run(0.25);
  EXPECT_EQ(player.isPlaying("slide_loop"), GetParam().playing);
  // x = 0.5 after 0.25 s means no time is lost to starting: the step that runs Start also advances
  // the clip.
  EXPECT_NEAR(armX(), GetParam().playing ? 0.5f : 0.0f, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Autoplay, ClipAutoplayTest,
                         testing::Values(AutoCase{"on", true, true}, AutoCase{"off", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipPlayerTest, AClipPlayedBeforeStartIsNotReplacedByTheDefault) {
  ClipPlayer& player = playerWith({"raise"}, "slide_loop");
  // This request comes before the first step, so Start finds a clip already chosen and has to
  // leave it alone.
  player.play("raise");
  run(0.25);
  EXPECT_EQ(player.currentClip(), "raise");
}

TEST_F(ClipPlayerTest, CurvesOnThePlayersOwnObjectMoveIt) {
  ClipPlayer& player = playerWith({"root_walk"});
  player.play("root_walk");
  run(0.5);
  EXPECT_NEAR(body.transform().localPosition().z, 0.5, 1e-5);
}

TEST_F(ClipPlayerTest, MissingAndDestroyedObjectsAreSkipped) {
  ClipPlayer& player = playerWith({"lost_path"});
  player.play("lost_path");
  run(0.25);
  EXPECT_NEAR(armX(), 0.5, 1e-5) << "the curves whose path exists still play";
  // The missing path is reported once, not again in each step.
  EXPECT_EQ(warningsAbout("\"Tail\""), 1);
  // Arm goes away while the clip still has curves for it. The player has to drop that target and
  // carry on with its own time.
  world.destroy(arm);
  run(0.25);
  EXPECT_TRUE(player.isPlaying("lost_path"));
}

TEST_F(ClipPlayerTest, StopLeavesThePoseWhereItIs) {
  ClipPlayer& player = playerWith({"slide_loop"});
  player.play("slide_loop");
  run(0.25);
  player.stop();
  run(0.25);
  EXPECT_FALSE(player.isPlaying());
  // x stays at the value for 0.25 s; had the clip run on, it would be 1.
  EXPECT_NEAR(armX(), 0.5, 1e-5);
}

// Both objects have a child called Arm, and each player moves the one below itself. The second
// starts 0.25 s later, so at the end the clip times are 0.5 s and 0.25 s, and x is 1 and 0.5.
TEST_F(ClipPlayerTest, PlayersOfOneClipShareItButKeepTheirOwnTime) {
  engine::GameObject& other = world.createObject("Other");
  engine::GameObject& otherArm = world.createObject("Arm");
  otherArm.transform().setParent(&other.transform(), false);
  ClipPlayer& first = playerWith({"slide_loop"});
  ClipPlayer& second = other.addComponent<ClipPlayer>();
  second.clips = {"slide_loop"};
  first.play("slide_loop");
  run(0.25);
  second.play("slide_loop");
  run(0.25);
  EXPECT_NEAR(armX(), 1.0, 1e-5);
  EXPECT_NEAR(otherArm.transform().localPosition().x, 0.5, 1e-5);
}

}  // namespace
