/*
 * Tests people who are rescued and practice figures that fall when shot. A wounded person is
 * healed through its trigger: the tests call the enter, stay and exit handlers directly and set
 * the fill of the HUD bar by hand, and the person reads that bar while the player stays inside.
 * Healing starts a run to the safety point and a removal timer, whereas a hostage does both from
 * its first frame. The last suite runs one test body over both kinds of shooting target.
 */
#include <gtest/gtest.h>

#include <string>

#include "actors/hostages.h"
#include "actors/shooting_targets.h"
#include "battle/helping_hand.h"
#include "core/game_controller.h"
#include "platform/anim/anim.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

// A ground with a navigation mesh, the helping-hand HUD, a camera, the
// player's collider and something else that can walk into a trigger.
class PeopleTest : public GameTest {
 protected:
  PeopleTest() {
    engine::GameObject& ground = make("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {30, 1, 30};
    // The bake works from what is in the scene, so the ground has to be there first. Without a
    // mesh the agents would have no way to the safety point.
    EXPECT_TRUE(world.service<engine::NavWorld>().bake(world.activeScene()));
    engine::GameObject& eye = make("Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 1.6f, -6});
    eye.addComponent<engine::Camera>();
    hud = &make("HelpingHand").addComponent<UI_helpingHand>();
    engine::GameObject& hand = make("HandButton", &hud->gameObject());
    hud->helpingHand = engine::Ref<engine::ui::Image>(&hand.addComponent<engine::ui::Image>());
    // The hand starts hidden, so that seeing it active proves that the trigger showed it.
    hand.setActive(false);
    engine::GameObject& panel = make("Loader", &hud->gameObject());
    hud->helping_Loader = engine::Ref<engine::ui::Image>(&make("Ring", &panel).addComponent<engine::ui::Image>());
    panel.setActive(false);  // the bar holds what a test gives it
    // The person tells the player's collider from others; the crate stands for everything else
    // that may enter or stay.
    player = &make("Player_Controller").addComponent<engine::CapsuleCollider>();
    stranger = &make("Crate").addComponent<engine::BoxCollider>();
    safety = &make("Safety");
    safety->transform().setPosition({10, 0, 10});
    frame();
  }

  // A wounded person with its trigger "Help" (marker and LookAtPlayer).
  LookAtPlayer& wounded(float destroyTime = 4) {
    // Agent and animator sit on the root, while the marker and LookAtPlayer sit on the child
    // "Help" and reach them through references. These and destroyTime are set before the frame
    // that starts the person.
    engine::GameObject& root = make("Wounded");
    root.addComponent<engine::NavMeshAgent>();
    auto& animator = root.addComponent<engine::Animator>();
    animator.graph = "wounded";
    engine::GameObject& help = make("Help", &root);
    help.transform().setLocalPosition({0, 1.3f, 0});
    help.addComponent<engine::MeshRenderer>().mesh = "sphere";
    auto& person = help.addComponent<LookAtPlayer>();
    person.ref_anim = engine::Ref<engine::Animator>(&animator);
    person.ref_agent = engine::Ref<engine::NavMeshAgent>(root.getComponent<engine::NavMeshAgent>());
    person.ref_fakeDest = engine::Ref<engine::GameObject>(safety);
    person.destroyTime = destroyTime;
    frame();
    return person;
  }

  bool handShown() const { return hud->helpingHand->gameObject().activeSelf(); }
  void fill(float amount) { hud->helping_Loader->setFillAmount(amount); }

  UI_helpingHand* hud = nullptr;
  engine::Collider* player = nullptr;
  engine::Collider* stranger = nullptr;
  engine::GameObject* safety = nullptr;
};

TEST_F(PeopleTest, ThePlayerEnteringShowsTheHandAndAnythingLeavingHidesIt) {
  LookAtPlayer& person = wounded();
  person.OnTriggerEnter(*stranger);
  EXPECT_FALSE(handShown());
  person.OnTriggerEnter(*player);
  EXPECT_TRUE(handShown());
  // The player has not left, yet the hand goes: any exit hides it.
  person.OnTriggerExit(*stranger);
  EXPECT_FALSE(handShown()) << "the person cannot tell who left";
}

struct HealCase {
  const char* name;
  float fill;
  bool byPlayer;
  bool healed;
};

class HealTest : public PeopleTest, public testing::WithParamInterface<HealCase> {};

TEST_P(HealTest, APersonIsHealedByThePlayerInsideWithTheBarAtNinetyPercent) {
  const HealCase& c = GetParam();
  LookAtPlayer& person = wounded();
  fill(c.fill);
  person.OnTriggerStay(c.byPlayer ? *player : *stranger);
  // The animator needs a frame to leave "Lying" once the person has been healed.
  frame();
  EXPECT_EQ(person.canRun, c.healed);
  EXPECT_EQ(person.gameObject().getComponent<engine::MeshRenderer>()->enabled(), !c.healed) << "the marker";
  EXPECT_EQ(person.ref_anim->currentStateName(), c.healed ? "Get up" : "Lying");
}

INSTANTIATE_TEST_SUITE_P(Bars, HealTest,
                         testing::Values(HealCase{"Below", 0.85f, true, false}, HealCase{"AtNinety", 0.9f, true, true},
                                         HealCase{"Full", 1.0f, true, true},
                                         HealCase{"SomeoneElseInside", 0.95f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeopleTest, TheBarPassingNinetyWhileThePlayerStaysHealsAtOnce) {
  LookAtPlayer& person = wounded();
  person.OnTriggerEnter(*player);
  fill(0.85f);
  // The bar is read again on each stay call, so 0.85 does nothing and 0.91 heals within the same
  // visit, with no new entry needed.
  person.OnTriggerStay(*player);
  EXPECT_FALSE(person.canRun);
  fill(0.91f);
  person.OnTriggerStay(*player);
  EXPECT_TRUE(person.canRun);
}

TEST_F(PeopleTest, ABarFilledOutsideWaitsForThePlayerToStandInsideAgain) {
  LookAtPlayer& person = wounded();
  person.OnTriggerExit(*player);
  fill(0.95f);
  // A second of frames with a full enough bar changes nothing, because healing is decided in the
  // stay handler and not in the person's own update.
  run(1);
  EXPECT_FALSE(person.canRun);
  person.OnTriggerEnter(*player);
  person.OnTriggerStay(*player);
  EXPECT_TRUE(person.canRun);
}

TEST_F(PeopleTest, AHealedPersonRunsFacingTheCameraAndIsRemovedAfterDestroyTimeOnce) {
  LookAtPlayer& person = wounded(4);
  fill(0.9f);
  person.OnTriggerStay(*player);
  run(2);
  // The checks that follow fall 3.9 s and 4.1 s after the healing, around the destroyTime of 4. If
  // this second call restarted the timer, the person would stay until 6 s.
  person.OnTriggerStay(*player);  // healing happens once: the removal is not put off
  EXPECT_TRUE(person.ref_agent->destination().has_value());
  EXPECT_GT(person.ref_agent->remainingDistance(), 1);
  const engine::Vec3 toCamera =
      glm::normalize(engine::Camera::main()->transform().position() - person.transform().position());
  // Above 0.99 means within about 8 degrees of the camera. The object that turns is "Help", not
  // the root that runs.
  EXPECT_GT(glm::dot(person.transform().forward(), toCamera), 0.99f);
  run(1.9);
  EXPECT_EQ(countNamed("Wounded"), 1);
  run(0.2);
  EXPECT_EQ(countNamed("Wounded"), 0);
}

class HostageTest : public PeopleTest, public testing::WithParamInterface<bool> {};

// The parameter says whether the hostage has an Animator; running and removal must work without
// one. The time counts from the first frame: at 2.9 s it is still there, at 3.1 s it is gone,
// around a destroyTime of 3.
TEST_P(HostageTest, RunsToItsDestinationFromTheFirstFrameAndIsRemovedAfterDestroyTime) {
  const bool animated = GetParam();
  engine::GameObject& h = make("Hostage");
  auto* agent = &h.addComponent<engine::NavMeshAgent>();
  engine::Animator* animator = nullptr;
  if (animated) {
    animator = &h.addComponent<engine::Animator>();
    animator->graph = "hostage";
  }
  auto& hostage = h.addComponent<HostageAI>();
  hostage.ref_dest = engine::Ref<engine::GameObject>(safety);
  hostage.destroyTime = 3;
  run(1);
  EXPECT_TRUE(hostage.canAlert);
  // It started at the origin, so its distance from there is the way it has run.
  EXPECT_GT(glm::length(h.transform().position()), 1) << "it has run off";
  if (animator) {
    EXPECT_EQ(animator->currentStateName(), "Run");
  }
  EXPECT_TRUE(agent->destination().has_value());
  run(1.9);
  EXPECT_EQ(countNamed("Hostage"), 1);
  run(0.2);
  EXPECT_EQ(countNamed("Hostage"), 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAnimator, HostageTest, testing::Bool());

// Both target types answer to the same isShot flag and play the same clip, so one body serves for
// both. The base class depends on the template parameter, which is why its members are reached
// through this->.
template <class Target> class ShootingTargetTest : public GameTest {};
using Targets = testing::Types<HostageScript, EnemyScript>;
TYPED_TEST_SUITE(ShootingTargetTest, Targets);

TYPED_TEST(ShootingTargetTest, FallsOnceShotAndKeepsLying) {
  engine::GameObject& figure = this->make("Figure");
  auto& clips = figure.addComponent<engine::ClipPlayer>();
  clips.clips = {"DummyDown"};
  auto& target = figure.addComponent<TypeParam>();
  this->run(0.5);
  // Half a second without a shot shows that the clip does not start by itself.
  EXPECT_FALSE(clips.isPlaying());
  // The flag stays true from here on, so the target sees it on every later frame. A fall started
  // anew each time would stay near its first pose, and the angle could not go on dropping between
  // the two readings.
  target.isShot = true;
  this->run(0.3);
  EXPECT_TRUE(clips.isPlaying("DummyDown"));
  const float halfway = figure.transform().localEulerAngles().x;
  this->run(0.1);
  EXPECT_LT(figure.transform().localEulerAngles().x, halfway) << "asked every frame, the fall is not restarted";
}

}  // namespace
