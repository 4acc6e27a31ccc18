// The rifle kit: the launcher's interval, magazine, reload and misfire, its
// animator triggers and sounds, the reload input, and rounds that hit what
// they cross however fast they fly.

#include <string>

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "weapons_fixture.h"

namespace {

using engine::Vec3;

// Checks a launcher's timing, magazine and feedback, and separately how its rounds travel and hit.
// One rifle object carries the animator, the audio source, the launcher and the reload input;
// tests call Fire themselves and press R or a gamepad button to reload. Time moves only through
// frame and run, so each interval is set by the test. Shots are read from the launcher's counters,
// from clones found by name and from the source's list of played clips. The Rounds fixture further
// down flies rounds without a launcher.
class RifleKit : public test::WeaponsTest {
 protected:
  RifleKit() {
    engine::GameObject& rifle = make("Rifle");
    animator = &rifle.addComponent<engine::Animator>();
    animator->graph = "rifle";
    source = &rifle.addComponent<engine::AudioSource>();
    launcher = &rifle.addComponent<engine::RifleLauncher>();
    // The template names RecordingRound by its type string, which works because the WeaponsTest
    // constructor has registered that type before this body runs.
    launcher->round = makeTemplate("Round", {{"components", {{{"type", "RecordingRound"}, {"speed", 50}}}}});
    launcher->animator = engine::Ref<engine::Animator>(animator);
    launcher->audioSource = engine::Ref<engine::AudioSource>(source);
    launcher->shotSound = {"sounds/weapons/rifle_shot_1.wav"};
    launcher->misfireSound = {"sounds/weapons/misfire.wav"};
    launcher->reloadSound = {"sounds/weapons/reload.wav"};
    rifle.addComponent<engine::RifleInput>();
    frame();
  }

  // Counts the rounds still in the world. For a total over time use shotsFired, since rounds go at
  // a hit or at the end of their lifetime.
  int rounds() { return countNamed("Round(Clone)"); }
  int played(const std::string& clip) {
    int n = 0;
    for (const auto& c : source->playedClips()) n += c == clip;
    return n;
  }
  // Pulls the trigger once per frame of 1/8 s (longer than the interval).
  void pull(int times) {
    for (int i = 0; i < times; ++i) {
      launcher->Fire();
      frame(0.125);
    }
  }
  // The key goes up without a frame of its own, so the rifle sees it down for one frame and the
  // release in the test's next one.
  void pressR() {
    input().setKey(engine::input::Key::R, true);
    frame();
    input().setKey(engine::input::Key::R, false);
  }

  engine::Animator* animator;
  engine::AudioSource* source;
  engine::RifleLauncher* launcher;
};

TEST_F(RifleKit, AShotIsAllowedAtMostEveryTenthOfASecond) {
  launcher->Fire();
  launcher->Fire();
  EXPECT_EQ(launcher->shotsFired(), 1) << "a second pull in the same frame";
  frame(0.08);
  // The refused pull must not restart the interval: if it did, the pull at 0.12 s would come only
  // 0.04 s after it and be refused too.
  launcher->Fire();
  EXPECT_EQ(launcher->shotsFired(), 1) << "0.08 s after the first";
  frame(0.04);
  launcher->Fire();
  EXPECT_EQ(launcher->shotsFired(), 2) << "0.12 s after the first";
  frame();
  EXPECT_EQ(rounds(), 2);
}

TEST_F(RifleKit, EachShotMakesOneRoundAtTheMuzzleWithTheLaunchersDamageAndOneCasingAndSetsFire) {
  engine::GameObject& muzzle = make("Muzzle");
  muzzle.transform().setPosition({1, 2, 3});
  // A yaw of 90 degrees turns forward from +z to +x, which is why the round's forward x is
  // expected to be 1.
  muzzle.transform().setEulerAngles({0, 90, 0});
  launcher->muzzle = engine::Ref<engine::GameObject>(muzzle);
  launcher->ejector = engine::Ref<engine::GameObject>(make("Ejector"));
  launcher->shellCasing = makeTemplate("Casing");
  // The damage is set on the launcher and not in the round's template, so 35 on the clone shows
  // that Fire hands it over.
  launcher->damage = 35;
  launcher->Fire();
  EXPECT_EQ(countNamed("Casing(Clone)"), 1);
  engine::GameObject* round = engine::GameObject::find("Round(Clone)");
  ASSERT_NE(round, nullptr);
  EXPECT_FLOAT_EQ(round->getComponent<engine::RifleAmmunition>()->damage, 35);
  EXPECT_NEAR(glm::distance(round->transform().position(), Vec3(1, 2, 3)), 0, 1e-4f);
  EXPECT_NEAR(round->transform().forward().x, 1, 1e-4f) << "it flies the muzzle's way";
  EXPECT_EQ(played("sounds/weapons/rifle_shot_1.wav"), 1);
  // The trigger set by Fire takes effect when the animator next updates, so the state is read
  // after a frame.
  frame();
  EXPECT_EQ(animator->currentStateName(), "Fire");
}

TEST_F(RifleKit, TwentyRoundsThenOnlyTheMisfireSound) {
  // Each pull comes 0.125 s after the last, longer than the interval, so none is refused and the
  // magazine ends at exactly zero.
  pull(20);
  EXPECT_EQ(launcher->shotsFired(), 20);
  EXPECT_EQ(launcher->roundsLeft(), 0);
  pull(3);
  EXPECT_EQ(launcher->shotsFired(), 20);
  EXPECT_EQ(played("sounds/weapons/misfire.wav"), 3);
  EXPECT_EQ(played("sounds/weapons/rifle_shot_1.wav"), 20);
  EXPECT_FALSE(launcher->reloading()) << "an empty magazine waits for a reload";
}

TEST_F(RifleKit, TheRKeyReloadsInOneSecondAndTheRifleIsSilentMeanwhile) {
  pull(20);
  pressR();
  EXPECT_TRUE(launcher->reloading());
  EXPECT_EQ(played("sounds/weapons/reload.wav"), 1);
  pull(6);  // 0.75 s into the reload
  EXPECT_EQ(animator->currentStateName(), "Reload");
  EXPECT_EQ(launcher->roundsLeft(), 0);
  EXPECT_EQ(played("sounds/weapons/misfire.wav"), 0) << "a pull while reloading does nothing";
  // Six pulls of 0.125 s and this frame of 0.25 s add up to the full second of the reload.
  frame(0.25);
  EXPECT_FALSE(launcher->reloading());
  EXPECT_EQ(launcher->roundsLeft(), 20);
  pull(1);
  EXPECT_EQ(launcher->shotsFired(), 21);
}

TEST_F(RifleKit, TheGamepadWestButtonReloadsAndAFullMagazineIsNotReloaded) {
  input().setButton(engine::input::Button::West, true);
  frame();
  EXPECT_FALSE(launcher->reloading()) << "full magazine";
  // The button has to be seen up, in the frame inside pull, before it can count as a new press.
  // That pull also takes one round, so the magazine is no longer full.
  input().setButton(engine::input::Button::West, false);
  pull(1);
  input().setButton(engine::input::Button::West, true);
  frame();
  EXPECT_TRUE(launcher->reloading());
}

// A weapon change never keeps the last weapon's rounds: a smaller magazine
// with 20 rounds in it was the fault.
TEST_F(RifleKit, AChangedMagazineHoldsOnlyItsOwnRoundsLoadedAtOnceOrAfterAReload) {
  struct Case {
    int size;
    bool loaded;
    int roundsAtOnce;
  } cases[] = {{8, true, 8}, {8, false, 0}, {30, true, 30}, {30, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.loaded ? " loaded" : " reloaded"));
    // Three shots leave 17 of 20 rounds, a number that fits neither new magazine: carried over, it
    // would show as 17 instead of 8, 30 or 0.
    pull(3);
    launcher->changeMagazine(c.size, c.loaded);
    EXPECT_EQ(launcher->roundsLeft(), c.roundsAtOnce);
    // A magazine that comes unloaded starts its reload by itself, with no key pressed.
    EXPECT_EQ(launcher->reloading(), !c.loaded);
    for (int i = 0; i < 9; ++i) frame(0.125);  // past the reload time of 1 s
    EXPECT_EQ(launcher->roundsLeft(), c.size);
    // Back to a full 20, so each case starts from the same magazine.
    launcher->changeMagazine(20, true);
  }
}

class Rounds : public test::WeaponsTest {
 protected:
  // A recording round at the origin flying along +z at `speed`.
  engine::GameObject& round(float speed) {
    engine::GameObject& o = make("Round");
    auto& ammo = o.addComponent<test::RecordingRound>();
    ammo.speed = speed;
    ammo.hitEffect = makeTemplate("Spark");
    return o;
  }
};

TEST_F(Rounds, AFastRoundHitsAThinBoxInsteadOfPassingThrough) {
  // 600 units/s crosses 12 units per physics step; the box is 2 cm thick.
  wall("Thin", {0, 0, 30}, {1, 1, 0.02f});
  engine::Ref<engine::GameObject> shot(round(600));
  // 0.2 s is enough for 120 units, so a round that slipped through would be far behind the box by
  // now.
  run(0.2);
  EXPECT_EQ(test::touched(), std::vector<std::string>{"Thin"});
  EXPECT_FALSE(shot) << "destroyed at the hit";
  engine::GameObject* spark = engine::GameObject::find("Spark(Clone)");
  ASSERT_NE(spark, nullptr) << "the hit effect";
  // The box is centred at z 30 and 0.02 thick, so the face towards the round is at 29.99.
  EXPECT_NEAR(spark->transform().position().z, 29.99f, 1e-3f) << "at the contact point";
  EXPECT_NEAR(spark->transform().forward().z, -1, 1e-3f) << "facing out of the surface";
}

TEST_F(Rounds, ARoundHitsOnlyTheFirstColliderOnItsWay) {
  wall("Near", {0, 0, 5}, {1, 1, 0.1f});
  wall("Far", {0, 0, 6}, {1, 1, 0.1f});
  // At 400 units/s one physics step covers 8 units, so both boxes lie within the first step. The
  // round has to pick the nearer of the two and stop there.
  round(400);
  run(0.2);
  EXPECT_EQ(test::touched(), std::vector<std::string>{"Near"});
}

TEST_F(Rounds, ARoundThatMeetsNothingGoesAfterItsLifetime) {
  engine::Ref<engine::GameObject> shot(round(100));
  // The lifetime runs out between 2.9 s and 3.1 s.
  run(2.9);
  EXPECT_TRUE(shot);
  run(0.2);
  EXPECT_FALSE(shot);
  EXPECT_TRUE(test::touched().empty());
  EXPECT_EQ(engine::GameObject::find("Spark(Clone)"), nullptr);
}

TEST_F(Rounds, ARoundStandsStillWhileTheGameIsPaused) {
  wall("Wall", {0, 0, 5}, {1, 1, 0.1f});
  engine::Time::setTimeScale(0);
  round(100);
  // One second at 100 units/s would carry the round 100 units, far past the wall at 5, if it
  // ignored the time scale.
  run(1);
  EXPECT_TRUE(test::touched().empty());
  engine::Time::setTimeScale(1);
  run(0.2);
  EXPECT_EQ(test::touched(), std::vector<std::string>{"Wall"});
}

}  // namespace
