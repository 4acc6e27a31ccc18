/*
 * Drives a Newwwww gunman through frames and direct calls, and reads the outcome from its
 * animator, its cover index and the player's health. The fixture puts the battle controller and
 * health bar in place; a test then places the player, if it needs one, before it builds the
 * gunman. Distance selects crouch fire or idle, and crouch fire brings both the timed moves
 * between cover points and the shots fired from the animation. Shots share one interval between
 * them, so tests that call fireAtPlayer themselves first let that interval pass. Death ends all of
 * this and removes the gunman after a delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/gunman.h"
#include "actors/kill_routine.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/anim/anim.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

constexpr const char* kCrouching = "Crouch with auto fire";

// A gunman at the origin facing +z, with no navigation mesh: its agent has
// no path, so it always counts as at its point. The player's collider
// "Player" and the aim point "PlayerController" stand `playerAt` ahead.
class GunmanTest : public GameTest {
 protected:
  GunmanTest() {
    battle = &make("GameController").addComponent<GameController>();
    health = &make("HealthBar").addComponent<engine::ui::Image>();
    battle->ref_HealthSlider = engine::Ref<engine::ui::Image>(health);
    Game_Controller::Instance().ref_gameController = engine::Ref<GameController>(battle);
    // Level 1 gives the 0.24 s between shots on which the shot tests base their waits. A test that
    // needs another level sets it before the gunman's first frame.
    Game_Controller::Instance().selected_Level = 1;
  }

  void placePlayer(float distance) {
    aim = &make("PlayerController");
    aim->transform().setPosition({0, 1, distance});
    engine::GameObject& body = make("Player");
    body.transform().setPosition({0, 1, distance});
    // The name of this object is what lets a shot hurt: the ray must meet a collider called
    // "Player" first.
    body.addComponent<engine::BoxCollider>().size = {0.9f, 2, 0.9f};
  }

  Newwwww& gunman(int coverPoints = 3) {
    engine::GameObject& g = make("Gunman");
    g.addComponent<engine::BoxCollider>().size = {0.6f, 1.9f, 0.6f};
    g.addComponent<engine::Rigidbody>().isKinematic = true;
    g.addComponent<engine::NavMeshAgent>();
    animator = &g.addComponent<engine::Animator>();
    animator->graph = "gunman";
    weapon = &make("Rifle", &g);
    auto& n = g.addComponent<Newwwww>();
    // ref_test is the part that turns to the player, here the whole gunman. The test of the idle
    // kind puts a separate head in its place.
    n.enemyMesh = n.ref_test = engine::Ref<engine::GameObject>(&g);
    n.gunAI = engine::Ref<engine::GameObject>(weapon);
    for (int i = 0; i < coverPoints; ++i) {
      engine::GameObject& point = make("Point" + std::to_string(i));
      // Points lie 3 apart behind the gunman, at x = 0, 3, 6. The number in the name is their
      // index in the list, which the cycle test reads back.
      point.transform().setPosition({static_cast<float>(i) * 3, 0, -5});
      n.agentDesitnationTarget.push_back(engine::Ref<engine::GameObject>(&point));
    }
    return n;
  }

  GameController* battle = nullptr;
  engine::ui::Image* health = nullptr;
  engine::GameObject* aim = nullptr;
  engine::Animator* animator = nullptr;
  engine::GameObject* weapon = nullptr;
};

struct RangeCase {
  float distance;
  const char* state;  // what the animator shows at the point
  bool movesOn;       // ordered to its next point 8 s after it first became active
};

class GunmanRangeTest : public GunmanTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(GunmanRangeTest, ThePlayersDistanceDecidesBetweenCrouchFireAndIdle) {
  const RangeCase& c = GetParam();
  placePlayer(c.distance);
  Newwwww& g = gunman();
  run(2);
  EXPECT_EQ(animator->currentStateName(), c.state);
  EXPECT_TRUE(g.agent->isStopped()) << "held at its point";
  // 2 + 6.2 = 8.2 s, just past the first move order at 8 s and far from the second at 16 s, so a
  // gunman in range is at index 1 and an idle one still at 0.
  run(6.2);
  EXPECT_EQ(g.indexP, c.movesOn ? 1 : 0) << "one move order after destinationChangeRate, none while idle";
  run(20);
  EXPECT_EQ(animator->currentStateName(), c.state);
}

INSTANTIATE_TEST_SUITE_P(Distances, GunmanRangeTest,
                         testing::Values(RangeCase{10, kCrouching, true}, RangeCase{34.9f, kCrouching, true},
                                         RangeCase{35, "Idle", false}, RangeCase{60, "Idle", false}));

TEST_F(GunmanTest, WithThePlayerNearItMovesOnOnceEveryEightSecondsThroughItsCycle) {
  placePlayer(10);
  Newwwww& g = gunman();
  std::vector<int> points;
  int runsStarted = 0;  // "canFire" comes with each order: the crouch gives way to the run
  std::string state;
  // 33 s at 50 frames a second, enough for the order at 32 s to be carried out.
  for (int step = 0; step < 33 * 50; ++step) {
    frame();
    // Only changes of the index are kept, so the list shows the path 0, 1, 2, 0, 1 however long
    // each stay lasts.
    if (points.empty() || points.back() != g.indexP) points.push_back(g.indexP);
    // Counts entries into the run, not frames spent in it, by comparing with the state of the
    // frame before.
    if (animator->currentStateName() != state && animator->currentStateName() == "Run with carbine aimed") ++runsStarted;
    state = animator->currentStateName();
  }
  // Orders at 8, 16, 24 and 32 s; the first point visited is the second.
  EXPECT_EQ(points, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(runsStarted, 4);
  EXPECT_EQ(state, kCrouching) << "with no path to walk it is at its point again at once";
  EXPECT_FALSE(g.canAssign) << "each order is used up by the move";
}

TEST_F(GunmanTest, AnIdleKindOnlyTurnsItsPartToThePlayer) {
  placePlayer(10);
  Newwwww& g = gunman();
  g.ref_enemeyBehavior = Newwwww::EnemyType::Idle;
  engine::GameObject& head = make("Head");
  head.transform().setPosition({0, 1, 0});
  // Turned 90 degrees, the head faces along x, at right angles to the player on +z. The dot
  // product with +z therefore starts near 0 and reaches 1 when the head looks straight at the
  // player.
  head.transform().setRotation(engine::quatFromEuler({0, 90, 0}));
  g.ref_test = engine::Ref<engine::GameObject>(&head);
  run(0.3);
  EXPECT_GT(glm::dot(head.transform().forward(), engine::Vec3(0, 0, 1)), -0.1f) << "not before 0.4 s";
  EXPECT_LT(glm::dot(head.transform().forward(), engine::Vec3(0, 0, 1)), 0.5f);
  run(20);
  EXPECT_GT(glm::dot(head.transform().forward(), engine::Vec3(0, 0, 1)), 0.99f);
  EXPECT_EQ(g.indexP, 0);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(GunmanTest, TheFireRateFollowsTheLevel) {
  Game_Controller::Instance().selected_Level = 10;
  Newwwww& g = gunman();
  frame();
  // enemyFireRate is the number of seconds between shots, so 0.6 here is a longer wait than the
  // 0.24 of level 1.
  EXPECT_FLOAT_EQ(g.enemyFireRate, 0.6f);
}

struct ShotCase {
  const char* name;
  const char* between;  // the name of a wall between gunman and player, or null
  float widthBefore;
  float widthAfter;
  float healthAfter;
};

class GunmanShotTest : public GunmanTest, public testing::WithParamInterface<ShotCase> {};

// The wall stands at z = 5, halfway to the player, and the first collider on the line takes the
// shot. Each hit takes 1 from the width and 0.01 from the bar's fill. The fill is not worked out
// from the width: 2.5 becomes 1.5 while the fill goes from 1 to 0.99. At a width of 2 or less a
// hit changes neither.
TEST_P(GunmanShotTest, AShotHurtsOnlyThroughTheCollidersNamedPlayer) {
  const ShotCase& c = GetParam();
  placePlayer(10);
  if (c.between) {
    engine::GameObject& wall = make(c.between);
    wall.transform().setPosition({0, 1, 5});
    wall.addComponent<engine::BoxCollider>().size = {3, 3, 0.3f};
  }
  Newwwww& g = gunman();
  battle->playerHealthBarWidth = c.widthBefore;
  run(0.3);  // past the first fire interval (0.24 s at level 1), before it turns to the player
  g.fireAtPlayer();
  EXPECT_FLOAT_EQ(battle->playerHealthBarWidth, c.widthAfter);
  EXPECT_NEAR(health->fillAmount(), c.healthAfter, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, GunmanShotTest,
    testing::Values(ShotCase{"HitsThePlayer", nullptr, 100, 99, 0.99f}, ShotCase{"IntoAWall", "Wall", 100, 100, 1},
                    ShotCase{"IntoAnotherEnemy", "MaleZombie(Clone)", 100, 100, 1},
                    ShotCase{"AtWidthTwo", nullptr, 2, 2, 1}, ShotCase{"JustAboveTwo", nullptr, 2.5f, 1.5f, 0.99f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunmanTest, EachShotFlashesAtTheWeaponAndStrikesWhereItLands) {
  engine::GameObject& wall = make("Wall");
  wall.transform().setPosition({0, 1, 5});
  wall.addComponent<engine::BoxCollider>().size = {3, 3, 0.3f};
  Newwwww& g = gunman();
  std::string error;
  g.muzzleFlash = world.templates().get("MuzzleFlash", error);
  g.hitEffect = world.templates().get("BulletHit", error);
  run(0.3);
  g.fireAtPlayer();
  EXPECT_EQ(countNamed("MuzzleFlash(Clone)"), 1);
  ASSERT_EQ(countNamed("BulletHit(Clone)"), 1);
  // The wall is centred at z = 5 and 0.3 thick, so its near face is at 5 - 0.15 = 4.85.
  EXPECT_NEAR(engine::GameObject::find("BulletHit(Clone)")->transform().position().z, 4.85f, 0.01f) << "on the wall's face";
  g.fireAtPlayer();
  EXPECT_EQ(countNamed("BulletHit(Clone)"), 1) << "no shot within the fire rate";
}

TEST_F(GunmanTest, TwoShotsWithinTheFireRateHitOnce) {
  placePlayer(10);
  Newwwww& g = gunman();
  run(0.3);
  g.fireAtPlayer();
  run(0.1);
  g.fireAtPlayer();
  EXPECT_FLOAT_EQ(battle->playerHealthBarWidth, 99);
  // The refused shot does not start the interval again. If it did, only 0.2 s of the 0.24 would
  // have passed here and this shot would be refused too.
  run(0.2);
  g.fireAtPlayer();
  EXPECT_FLOAT_EQ(battle->playerHealthBarWidth, 98) << "0.3 s after the first, past the 0.24 s rate";
}

// What the damage arcs hear: a shot that lands comes from where the
// gunman stands.
TEST_F(GunmanTest, AShotThatLandsTellsTheHudWhereTheGunmanStands) {
  placePlayer(10);
  Newwwww& g = gunman();
  run(0.3);
  std::vector<engine::Vec3> struckFrom;
  int key = 0;
  // playerStruck is static and outlives the test, while the callback holds a reference to a local
  // vector. It must be removed under the same key before the test returns.
  GameController::playerStruck.add(&key, [&](const engine::Vec3& from) { struckFrom.push_back(from); });
  g.fireAtPlayer();
  GameController::playerStruck.remove(&key);
  ASSERT_EQ(struckFrom.size(), 1u);
  EXPECT_FLOAT_EQ(battle->playerHealthBarWidth, 99) << "the shot landed";
  EXPECT_EQ(struckFrom[0], g.transform().position());
}

TEST_F(GunmanTest, TheCrouchFireClipShootsThroughItsEvent) {
  placePlayer(10);
  gunman();
  run(5);
  // At 1 per hit, a width below 98 takes at least three shots, so the event has fired repeatedly.
  EXPECT_LT(battle->playerHealthBarWidth, 98) << "the crouch-fire loop calls fireAtPlayer on every pass";
}

struct CycleCase {
  int points;
  std::vector<int> order;  // indices returned by four calls
};

class CoverCycleTest : public GunmanTest, public testing::WithParamInterface<CycleCase> {};

TEST_P(CoverCycleTest, GetDestPTStartsAtTheSecondPointAndWraps) {
  Newwwww& g = gunman(GetParam().points);
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* point = g.getDestPT();
    ASSERT_TRUE(point);
    // Drops the five letters of "Point" and keeps the index. With three points the index moves on
    // before it is used, giving 1, 2, 0, 1; with a single point it wraps to 0 on every call.
    order.push_back(std::stoi(point->name().substr(5)));
  }
  EXPECT_EQ(order, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Cycles, CoverCycleTest,
                         testing::Values(CycleCase{1, {0, 0, 0, 0}}, CycleCase{3, {1, 2, 0, 1}}));

TEST_F(GunmanTest, DiesOnceAndIsRemovedThreeSecondsAfterTheFirstDeath) {
  placePlayer(10);
  Newwwww& g = gunman();
  run(1);
  g.canEnemyDie();
  frame();
  EXPECT_FALSE(g.isAlive);
  EXPECT_FALSE(g.agent->isActiveAndEnabled());
  EXPECT_EQ(g.gameObject().getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(countNamed("Rifle"), 0) << "the weapon goes at once";
  EXPECT_TRUE(animator->getBool("canDie"));
  run(0.2);
  EXPECT_EQ(animator->currentStateName(), "Dead");
  run(1);
  // About 1.2 s after the first death. The checks below fall at about 2.8 s, still there, and 3.1
  // s, gone; a restarted delay would keep the body until about 4.2 s.
  g.canEnemyDie();  // a second death changes nothing, the removal time included
  const float width = battle->playerHealthBarWidth;
  run(1.6);
  EXPECT_EQ(countNamed("Gunman"), 1);
  run(0.3);
  EXPECT_EQ(countNamed("Gunman"), 0);
  EXPECT_FLOAT_EQ(battle->playerHealthBarWidth, width) << "a dead gunman no longer shoots";
}

}  // namespace
