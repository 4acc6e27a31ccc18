/*
 * Builds a small battle by hand and steps it to check when a zombie walks, strikes, does harm,
 * dies and is removed. The fixture puts a target, a player, a battle controller and a health bar
 * into the world, and zombieAt adds a zombie at a chosen distance. The tests advance time with
 * frame and run, so the steps before a check decide which delays have run out. Results are read
 * from the playing clip, the controller's fields and the bar's fill. One test uses the game's own
 * template instead, and one damages a plain object with a collider.
 */
#include <gtest/gtest.h>

#include "actors/enemy_controller.h"
#include "actors/kill_routine.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/anim/anim.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

class ZombieTest : public GameTest {
 protected:
  ZombieTest() {
    target = &make("Zombies_Target");
    make("Player_Controller");
    auto& battleObject = make("GameController");
    battle = &battleObject.addComponent<GameController>();
    health = &make("HealthBar").addComponent<engine::ui::Image>();
    battle->ref_HealthSlider = engine::Ref<engine::ui::Image>(health);
    Game_Controller::Instance().selected_Level = 1;
  }

  // The distance is laid along x and the target is not moved, so x stands for the distance to it.
  // The controller is added last, when the collider, body, agent and clips are already on the
  // object.
  template <class Zombie> Zombie& zombieAt(float distance) {
    engine::GameObject& z = make("MaleZombie(Clone)");
    z.transform().setPosition({distance, 0, 0});
    z.addComponent<engine::BoxCollider>();
    z.addComponent<engine::Rigidbody>().isKinematic = true;
    z.addComponent<engine::NavMeshAgent>();
    auto& clips = z.addComponent<engine::ClipPlayer>();
    clips.clips = {"walk", "run", "attack1", "attack2", "idle", "crouch", "eat1"};
    return z.addComponent<Zombie>();
  }

  // Either clip counts, so a test does not depend on which of the two the zombie picked.
  static bool approaching(const engine::ClipPlayer& clips) {
    return clips.currentClip() == "walk" || clips.currentClip() == "run";
  }
  static bool striking(const engine::ClipPlayer& clips) {
    return clips.currentClip() == "attack1" || clips.currentClip() == "attack2";
  }

  engine::GameObject* target = nullptr;
  GameController* battle = nullptr;
  engine::ui::Image* health = nullptr;
};

// With approaches and strikes both false, the zombie is expected to do neither: it waits.
struct BandCase {
  float distance;
  bool wideBand;  // EnemyController1
  bool approaches, strikes;
};

class ZombieBandTest : public ZombieTest, public testing::WithParamInterface<BandCase> {};

TEST_P(ZombieBandTest, TheDistanceToTheTargetDecidesTheOrder) {
  const BandCase& c = GetParam();
  // The two controllers are separate types, so each branch copies out what the shared checks below
  // need.
  engine::ClipPlayer* clips;
  bool armed;
  if (c.wideBand) {
    auto& z = zombieAt<EnemyController1>(c.distance);
    frame();
    clips = z.ref_anim.get();
    armed = z.attackAgain;
  } else {
    auto& z = zombieAt<EnemyController>(c.distance);
    frame();
    clips = z.ref_anim.get();
    armed = z.attackAgain;
  }
  ASSERT_TRUE(clips);
  EXPECT_EQ(approaching(*clips), c.approaches);
  EXPECT_EQ(striking(*clips), c.strikes);
  // Starting a strike clears attackAgain in the same frame, so the flag must be the opposite of
  // striking.
  EXPECT_EQ(armed, !c.strikes);
}

// The rows sit on both sides of each edge: 30 still approaches and 30.01 does not; 1.49 strikes
// and 1.5 does not. At 3.4 only the wide band strikes, and at 0.1 neither controller does.
INSTANTIATE_TEST_SUITE_P(
    Bands, ZombieBandTest,
    testing::Values(BandCase{30.0f, false, true, false}, BandCase{30.01f, false, false, false},
                    BandCase{3.5f, false, false, false}, BandCase{3.5f, true, false, false},
                    BandCase{3.4f, false, false, false}, BandCase{3.4f, true, false, true},
                    BandCase{1.5f, false, false, false}, BandCase{1.49f, false, false, true},
                    BandCase{0.1f, false, false, false}, BandCase{0.1f, true, false, false}));

TEST_F(ZombieTest, AStrikeLandsTwoSecondsLaterAndRearmsAtThree) {
  auto& z = zombieAt<EnemyController>(1.0f);
  frame(0.1);  // the strike starts
  ASSERT_FALSE(z.attackAgain);
  // Counted from the frame that starts the strike, the steps below reach 1.8, 2.0, 2.9, 3.0, 4.9
  // and 5.1 s. The second strike begins one frame after re-arming, at 3.1 s, so its damage is due
  // at 5.1 s and not at 5.0 s.
  run(1.8, 0.1);
  EXPECT_FLOAT_EQ(health->fillAmount(), 1.0f) << "no damage before 2 s";
  run(0.2, 0.1);
  EXPECT_NEAR(health->fillAmount(), 0.98f, 1e-6) << "damage at 2 s";
  run(0.9, 0.1);
  EXPECT_FALSE(z.attackAgain) << "not re-armed before 3 s";
  run(0.1, 0.1);
  EXPECT_NEAR(health->fillAmount(), 0.98f, 1e-6);
  // Re-armed at 3 s, the zombie strikes again in its next frame.
  run(1.9, 0.1);
  EXPECT_NEAR(health->fillAmount(), 0.98f, 1e-6) << "no damage before the next cycle's 2 s";
  run(0.2, 0.1);
  EXPECT_NEAR(health->fillAmount(), 0.96f, 1e-6) << "the next cycle's damage, 2 s after it began";
}

TEST_F(ZombieTest, AStrikeOutOfReachWhenItLandsDoesNoHarm) {
  auto& z = zombieAt<EnemyController>(1.0f);
  frame(0.1);
  z.transform().setPosition({5, 0, 0});  // the player steps back
  run(2.5, 0.1);
  // Asking for 4 rather than 5 leaves the zombie room to move meanwhile, yet keeps it well outside
  // the 1.5 below which this controller strikes.
  EXPECT_GE(z.dist, 4.0f);
  EXPECT_FLOAT_EQ(health->fillAmount(), 1.0f);
}

TEST_F(ZombieTest, StrikesNeverHurtOnceTheGunmenBroughtTheBarWidthToTwo) {
  battle->playerHealthBarWidth = 2;
  zombieAt<EnemyController>(1.0f);
  // Five seconds is long enough for a strike to land, so a full bar comes from the width and not
  // from too short a run.
  run(5.0, 0.1);
  EXPECT_FLOAT_EQ(health->fillAmount(), 1.0f);
}

TEST_F(ZombieTest, DyingTwiceIsTheSameAsDyingOnce) {
  auto& z = zombieAt<EnemyController>(10.0f);
  frame();
  // The handle tests false once the object is destroyed, which lets the last check ask about the
  // zombie after its removal.
  engine::Ref<engine::GameObject> zombie(&z.gameObject());
  z.canEnemyDie();
  frame();
  EXPECT_FALSE(z.isAlive);
  EXPECT_EQ(zombie->getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_FALSE(zombie->getComponent<engine::NavMeshAgent>()->enabled());
  z.canEnemyDie();
  run(2.8);
  EXPECT_TRUE(zombie) << "still lying there before 3 s";
  run(0.3);
  EXPECT_FALSE(zombie) << "removed 3 s after death";
}

// The game's own zombie, shot as the player's weapons do it: before the
// frame's updates (a button tap, a round's contact). The frame that follows
// must already show the body tipping back.
TEST_F(ZombieTest, AKilledZombieStartsToFallInTheFrameItIsKilled) {
  std::string error;
  engine::TemplateRef kind = world.templates().get("MaleZombie", error);
  ASSERT_TRUE(kind) << error;
  engine::GameObject& zombie = world.instantiate(*kind, {10, 0, 0}, engine::Quat(1, 0, 0, 0));
  run(0.5, 1.0 / 60);
  engine::GameObject* body = engine::GameObject::find("MaleZombie(Clone)/Body");
  ASSERT_NE(body, nullptr);
  // Copied by value, because the body's rotation changes once the zombie is killed.
  const engine::Quat standing = body->transform().localRotation();
  ASSERT_TRUE(killThroughHit(zombie, KillWeapon::CentreShot));
  frame(1.0 / 60);
  // The inverse of the standing pose times the present one is the turn made since, so its angle
  // measures the tilt whatever way the body faced.
  const float tipped = glm::degrees(glm::angle(glm::inverse(standing) * body->transform().localRotation()));
  EXPECT_GT(tipped, 1.0f) << "degrees the body has tipped back in its kill frame";
}

// Health goes 50, 0, -50 over three hits: it is not clamped at zero. The collider is still on at
// 50 and goes off at 0.
TEST_F(ZombieTest, EnemyHealthFallsByFiftyAndSignalsDeathFromZeroOn) {
  engine::GameObject& e = make("Gunman");
  auto& box = e.addComponent<engine::BoxCollider>();
  auto& hp = e.addComponent<EnemYHEalth>();
  frame();
  hp.Damage_Enemy();
  EXPECT_FLOAT_EQ(hp.Healh, 50);
  EXPECT_TRUE(box.enabled());
  hp.Damage_Enemy();
  EXPECT_FLOAT_EQ(hp.Healh, 0);
  EXPECT_FALSE(box.enabled());
  hp.Damage_Enemy();
  EXPECT_FLOAT_EQ(hp.Healh, -50);
}

}  // namespace
