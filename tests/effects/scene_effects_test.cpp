// The scene effects: timed removals in game time, the turning props, the
// rain's strengths and restarts, the mini-map's corner and its switch.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/keys.h"
#include "effects/mini_map.h"
#include "effects/rain.h"
#include "effects/rotating_props.h"
#include "effects/self_destroy.h"
#include "platform/gui/gui.h"
#include "platform/render/particles.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "support/game_fixture.h"

namespace {

// A step of 0.02 seconds, as long as the shortest delay tested below.
constexpr double kFrame = 1.0 / 50.0;

class SceneEffectsTest : public GameTest {
 protected:
  // Looks the object up by name, since a reference to it may no longer be used once it is
  // destroyed. It needs exactly one match, so a test must not reuse a name.
  bool alive(const std::string& name) { return countNamed(name) == 1; }

  // Inactive, so that fields set before activate() are what Awake and OnEnable see.
  engine::GameObject& makeInactive(const std::string& name) {
    engine::GameObject& o = make(name);
    o.setActive(false);
    return o;
  }

  // Yaw of the object in degrees, 0..360.
  static float yawOf(const engine::GameObject& o) {
    // Measured from +Z towards +X: forward along +Z gives 0 and along +X gives 90. atan2 yields
    // -180 to 180, so a turn of -2 is reported as 358.
    const engine::Vec3 f = o.transform().forward();
    float deg = glm::degrees(std::atan2(f.x, f.z));
    return deg < 0 ? deg + 360 : deg;
  }
};

// A component under test, how to attach it to an inactive object, and how long it should let that
// object live.
struct TimedCase {
  const char* name;
  std::function<void(engine::GameObject&)> attach;
  double delay;  // seconds of game time
};

TEST_F(SceneEffectsTest, EachTimedDestroyWaitsItsDelayAndAPauseHoldsIt) {
  const TimedCase cases[] = {
      {"TimedDestroy", [](engine::GameObject& o) { o.addComponent<TimedDestroy>()._destroyDelay = 1; }, 1},
      {"DestoryThisGO", [](engine::GameObject& o) { o.addComponent<DestoryThisGO>().destroyAfter = 1.5f; }, 1.5},
      {"ImpactDestroyer", [](engine::GameObject& o) { o.addComponent<ImpactDestroyer>(); }, 30},
      {"MuzzleDestroyerScript", [](engine::GameObject& o) { o.addComponent<MuzzleDestroyerScript>(); }, 0.02},
  };
  for (const TimedCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& o = makeInactive(c.name);
    c.attach(o);
    o.setActive(true);
    frame();  // first active
    // Frames go on while game time stands still, for two seconds longer than the delay, so a delay
    // counted in real time or in frames would end here.
    world.clock().setTimeScale(0);
    run(c.delay + 2, kFrame);
    EXPECT_TRUE(alive(c.name)) << "a pause must hold the delay";
    world.clock().setTimeScale(1);
    // Stops two frames short of the delay, then the four frames below carry it past the end: for
    // one second, 0.96 and then 1.04. The 0.02 delay is shorter than two frames, so it gets no run
    // here.
    run(c.delay - 2 * kFrame > 0 ? c.delay - 2 * kFrame : 0, kFrame);
    EXPECT_TRUE(alive(c.name)) << "gone before its delay";
    run(4 * kFrame, kFrame);
    EXPECT_FALSE(alive(c.name)) << "still there after its delay";
  }
}

// The two runs of 0.6 add up to 1.2 seconds, past the delay of 1, so the object survives only if
// enabling it starts the count afresh. The last 0.5 brings the second count to 1.1.
TEST_F(SceneEffectsTest, TimedDestroyStartsItsDelayAgainWhenReEnabled) {
  engine::GameObject& o = makeInactive("Flash");
  o.addComponent<TimedDestroy>()._destroyDelay = 1;
  o.setActive(true);
  run(0.6, kFrame);
  o.setActive(false);
  frame();
  o.setActive(true);
  run(0.6, kFrame);
  EXPECT_TRUE(alive("Flash")) << "the first delay should have ended with the object's deactivation";
  run(0.5, kFrame);
  EXPECT_FALSE(alive("Flash"));
}

TEST_F(SceneEffectsTest, UnparentMeKeepsItsPlaceInTheWorld) {
  engine::GameObject& parent = make("Hit");
  parent.transform().setPosition({3, 1, -2});
  engine::GameObject& mark = make("Mark", &parent);
  mark.transform().setLocalPosition({0, 0, 0.5f});
  // Taken while still parented, as the local position alone would come out different once the
  // parent is gone.
  const engine::Vec3 before = mark.transform().position();
  mark.addComponent<Unparent_ME>();
  frame();
  EXPECT_EQ(mark.transform().parent(), nullptr);
  EXPECT_NEAR(glm::distance(mark.transform().position(), before), 0, 1e-5f);
}

// Steps of 1/60 and 1/4 second each add the same 50 degrees, so the turn depends on the number of
// frames and not on time.
TEST_F(SceneEffectsTest, RotateThisGOTurnsFiftyDegreesEveryFrameWhateverItsLength) {
  engine::GameObject& fan = make("Fan");
  fan.transform().setPosition({5, 2, 5});
  fan.addComponent<RotateThisGO>();
  world.step(1.0 / 60);
  EXPECT_NEAR(yawOf(fan), 50, 1e-3f);
  world.step(0.25);
  EXPECT_NEAR(yawOf(fan), 100, 1e-3f);
  EXPECT_NEAR(glm::distance(fan.transform().position(), engine::Vec3(5, 2, 5)), 0, 1e-5f) << "it turns in place";
}

TEST_F(SceneEffectsTest, RotateNaliTurnsBySpeedAndCoastsToAStopInTenFrames) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse" : "forward");
    engine::GameObject& wheel = make(reverse ? "WheelR" : "Wheel");
    auto& nali = wheel.addComponent<RotateNali>();
    nali.speed = 40;  // dropped when first active
    nali.reverse = reverse;
    frame();
    EXPECT_EQ(nali.speed, 0);
    EXPECT_NEAR(yawOf(wheel), 0, 1e-3f);
    nali.speed = 100;
    frame();
    // The first frame turns by the full speed before it drops: 100 degrees a second for 0.02
    // seconds is 2 degrees, or 358 in reverse.
    EXPECT_NEAR(yawOf(wheel), reverse ? 360 - 100 * kFrame : 100 * kFrame, 1e-3f);
    // Speed falls by 10 a frame, so these eight frames and the one before take it from 100 to 10,
    // and the tenth ends at 0.
    run(8 * kFrame, kFrame);
    EXPECT_EQ(nali.speed, 10) << "after 9 frames";
    frame();
    EXPECT_EQ(nali.speed, 0) << "after 10 frames";
    const float stopped = yawOf(wheel);
    run(5 * kFrame, kFrame);
    EXPECT_NEAR(yawOf(wheel), stopped, 1e-4f);
  }
}

TEST_F(SceneEffectsTest, RainChoosesOnlyTheFourStrengthsAndDrivesItsEmitter) {
  engine::GameObject& o = make("Rain");
  auto& emitter = o.addComponent<engine::ParticleSystem>();
  auto& rain = o.addComponent<RainHandler>();
  rain.ref_Rain_Particles = engine::Ref<engine::ParticleSystem>(&emitter);
  std::set<float> seen;
  // Many picks, so that each of the four strengths turns up and the set can be compared whole.
  for (int i = 0; i < 200; ++i) {
    rain.selectRainType();
    seen.insert(rain.partcls);
    EXPECT_EQ(emitter.emissionRate, rain.partcls);
  }
  EXPECT_EQ(seen, (std::set<float>{10, 300, 500, 1500}));
}

TEST_F(SceneEffectsTest, RainPicksAgainEveryFiveToEightSecondsWithOneRoutine) {
  engine::GameObject& o = make("Rain");
  // ref_Rain_Particles is left unset here, so the routine has to run without an emitter; the picks
  // are seen through partcls alone.
  auto& rain = o.addComponent<RainHandler>();
  frame();
  ASSERT_NE(rain.partcls, 0) << "a strength is chosen when first active";
  // Time the gaps between picks by marking each pick with an impossible value.
  double sinceMark = 0;
  int picks = 0;
  rain.partcls = -1;
  for (int i = 0; i < static_cast<int>(60 / kFrame); ++i) {
    frame(kFrame);
    sinceMark += kFrame;
    if (rain.partcls == -1) continue;
    ++picks;
    // A second routine running beside the first would bring picks closer together than five
    // seconds.
    EXPECT_GE(sinceMark, 5 - 1e-6);
    // A pick can only happen on a frame, so the longest wait may end slightly late.
    EXPECT_LE(sinceMark, 8 + 2 * kFrame);
    sinceMark = 0;
    rain.partcls = -1;
  }
  // Sixty seconds with gaps of at most 8.04 hold at least seven picks, so six leaves some room.
  EXPECT_GE(picks, 6);
  world.clock().setTimeScale(0);
  // Twenty seconds is longer than the longest wait, so the mark would be overwritten if the pause
  // did not hold it.
  run(20, kFrame);
  EXPECT_EQ(rain.partcls, -1) << "a pause holds the rain's wait";
}

TEST_F(SceneEffectsTest, TheMiniMapIsDrawnOnlyInTheRepaintPassAtItsCorner) {
  engine::GameObject& o = make("MiniMap");
  auto& map = o.addComponent<DrawMiniMap>();
  map.miniMapTexture = "MiniMap";
  map.miniMapMaterial->color = {1, 1, 1, 0.8f};
  frame();
  ASSERT_EQ(engine::GUI::commands().size(), 1u);
  const engine::GUI::DrawCommand& c = engine::GUI::commands()[0];
  EXPECT_EQ(c.kind, engine::GUI::DrawCommand::Kind::Texture);
  EXPECT_EQ(c.texture, "MiniMap");
  EXPECT_EQ((std::array<float, 4>{c.x, c.y, c.width, c.height}), (std::array<float, 4>{40, 60, 128, 128}));
  EXPECT_FLOAT_EQ(c.color.a, 0.8f);
  for (auto type : {engine::GUI::EventType::Layout, engine::GUI::EventType::MouseDown, engine::GUI::EventType::KeyUp}) {
    // The pass is begun and OnGUI called by hand. The count stays at one because the repaint's
    // command is still listed and these events add none.
    engine::GUI::beginPass({.type = type});
    map.OnGUI();
    EXPECT_EQ(engine::GUI::commands().size(), 1u) << "only the repaint pass draws";
  }
}

TEST_F(SceneEffectsTest, TheMiniMapSwitchFollowsTheStoredSetting) {
  struct Case {
    const char* stored;  // nullptr: absent
    int value;
    bool shown;
  };
  // The absent case has to come first, since the later cases write the key and nothing removes it
  // in between. An absent key shows the map, as does any non-zero value tried here.
  for (const Case c : {Case{nullptr, 0, true}, Case{"0", 0, false}, Case{"1", 1, true}, Case{"2", 2, true}}) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    if (c.stored) keys::write(keys::MapOn, c.value);
    // The setting is written before the object is shown, and each case gets its own name.
    engine::GameObject& o = makeInactive(std::string("Map") + (c.stored ? c.stored : "-"));
    o.addComponent<MiniMapSwitch>();
    o.setActive(true);
    frame();
    EXPECT_EQ(o.activeSelf(), c.shown);
  }
}

}  // namespace
