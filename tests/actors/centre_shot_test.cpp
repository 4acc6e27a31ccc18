/*
 * Builds small scenes in front of a main camera and checks what happens along its centre line:
 * kills, voices and counters, the crosshair's colour and the laser's aim, and besides these when
 * the firing clip plays. The fixture sets the camera at height 1.6 facing +Z, so whatever a test
 * places at x 0 and that height is in the line of sight. Tests build their scene first, run
 * frames, and then fire or read the result. The last test needs no scene and checks a plain
 * Crosshair_e.
 */
#include <gtest/gtest.h>

#include "actors/aim_feedback.h"
#include "actors/enemy_controller.h"
#include "actors/kill_routine.h"
#include "actors/player_controller.h"
#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/transform.h"
#include "platform/ui/widgets.h"
#include "kill_fixture.h"

namespace {

class CentreShotTest : public KillTest {
 protected:
  CentreShotTest() {
    engine::GameObject& eye = make("Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 1.6f, 0});
    eye.addComponent<engine::Camera>();
    crossHair = &make("Crosshair").addComponent<engine::ui::Image>();
    eye.addComponent<Camera_CrossAlerter>().ref_crossHair = engine::Ref<engine::ui::Image>(crossHair);
    player = &make("Player_Controller").addComponent<Player_Controller>();
    frame();
    farTarget();
  }

  // A zombie ahead of the camera: a box collider on its root (the body) and
  // a head with only a sphere collider, right in the line of sight.
  engine::GameObject& zombieAhead(const std::string& name, float z = 10) {
    engine::GameObject& root = make(name);
    root.setTag("Enemy");
    root.transform().setPosition({0, 0, z});
    auto& body = root.addComponent<engine::BoxCollider>();
    // The body spans heights 0 to 1.2 and the head 1.4 to 1.8, so a level ray at 1.6 passes over
    // the box and meets the sphere alone.
    body.size = {0.6f, 1.2f, 0.6f};
    body.center = {0, 0.6f, 0};
    root.addComponent<EnemyController>();
    engine::GameObject& head = make("Head", &root);
    head.transform().setLocalPosition({0, 1.6f, 0});
    head.addComponent<engine::SphereCollider>().radius = 0.2f;
    frame();
    return root;
  }

  Player_Controller* player;
  engine::ui::Image* crossHair;
};

// The head has neither a box collider nor an EnemyController, so both must be found on its parent.
// Comparing the whole clip list also rules out a second voice.
TEST_F(CentreShotTest, AHitOnAPartWithoutABoxColliderKillsThroughTheRoot) {
  engine::GameObject& zombie = zombieAhead("MaleZombie(Clone)");
  player->fakeFire();
  EXPECT_FALSE(zombie.getComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(zombie.getComponent<EnemyController>()->isAlive);
  EXPECT_EQ(battle->enemyDeathCounter, 1);
  EXPECT_EQ(voices->playedClips(), std::vector<std::string>{"sounds/death.wav"});
}

TEST_F(CentreShotTest, ADogKillPlaysTheDogVoice) {
  // Apart from the name this is the same zombie as in the test before, so the name alone selects
  // dog.wav.
  zombieAhead("Zombie_4(Clone)");
  player->fakeFire();
  EXPECT_EQ(battle->enemyDeathCounter, 1);
  EXPECT_EQ(voices->playedClips(), std::vector<std::string>{"sounds/dog.wav"});
}

TEST_F(CentreShotTest, AGunmanGoesDownWithItsVoiceButCountsNoKill) {
  Newwwww& gunman = gunmanAhead();
  player->fakeFire();
  EXPECT_FALSE(gunman.isAlive);
  EXPECT_FALSE(gunman.gameObject().getComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(battle->enemyDeathCounter, 0) << "no weapon's name rule counts a gunman";
  EXPECT_EQ(voices->playedClips(), std::vector<std::string>{"sounds/death.wav"});
  // A second shot at the fallen gunman must not raise the tally above 1.
  player->fakeFire();
  EXPECT_EQ(world.service<BattleTally>().gunmenDown, 1);
}

TEST_F(CentreShotTest, SceneryInFrontOfAZombieTakesTheShot) {
  engine::GameObject& zombie = zombieAhead("MaleZombie(Clone)");
  engine::GameObject& wall = make("Wall");
  // The wall fills z 4.75 to 5.25, between the eye at 0 and the head at 10.
  wall.transform().setPosition({0, 1.6f, 5});
  wall.addComponent<engine::BoxCollider>().size = {4, 4, 0.5f};
  frame();
  player->fakeFire();
  EXPECT_TRUE(zombie.getComponent<EnemyController>()->isAlive);
  EXPECT_EQ(battle->enemyDeathCounter, 0);
  EXPECT_TRUE(voices->playedClips().empty());
}

TEST_F(CentreShotTest, OtherNamesAreNotZombies) {
  // Tag, colliders and EnemyController are the same as a zombie's; only the name differs, so the
  // kill depends on the name too.
  zombieAhead("Villager");
  player->fakeFire();
  EXPECT_EQ(battle->enemyDeathCounter, 0);
}

TEST_F(CentreShotTest, TheCrosshairIsRedOverAnEnemyAndGreenOverSceneryAndOverOpenSky) {
  engine::GameObject& zombie = zombieAhead("MaleZombie(Clone)");
  frame();
  EXPECT_EQ(crossHair->color, (engine::Color{1, 0, 0, 1}));
  world.destroy(zombie);
  frame();
  frame();
  EXPECT_EQ(crossHair->color, (engine::Color{0, 1, 0, 1})) << "open sky, where the zombie stood";
  // Grey overwrites the green left by the open sky, so the last check passes only if the wall
  // turns the crosshair green again.
  crossHair->color = engine::Color{0.5f, 0.5f, 0.5f, 1};
  engine::GameObject& wall = make("Wall");
  wall.transform().setPosition({0, 1.6f, 5});
  wall.addComponent<engine::BoxCollider>();
  frame();
  frame();
  EXPECT_EQ(crossHair->color, (engine::Color{0, 1, 0, 1}));
}

// The rifle's laser starts beside and below the eye, as on the rifle.
TEST_F(CentreShotTest, TheLaserEndsWhereTheCentreRayHitsSoItsDotLiesUnderTheCrosshair) {
  engine::GameObject& laserObject = make("Laser");
  laserObject.transform().setPosition({0.17f, 1.3f, 0.9f});
  engine::GameObject& dot = make("Dot", &laserObject);
  auto& dotRenderer = dot.addComponent<engine::MeshRenderer>();
  dotRenderer.mesh = "sphere";
  dotRenderer.material = engine::makeMaterial("Unlit");
  auto& laser = laserObject.addComponent<LaserScript>();
  laser.laserCircle = engine::Ref<engine::GameObject>(&dot);
  struct Case {
    const char* what;
    engine::Vec3 wallAt;
  } cases[] = {{"a wall near", {0, 1.6f, 3}}, {"a wall far", {0, 1.6f, 40}}};
  // Two distances rule out a fixed tilt: one set for the near wall would miss the far one by
  // almost 7 units. A beam straight ahead would miss both by about 0.34, the laser's offset from
  // the line of sight.
  for (const Case& c : cases) {
    engine::GameObject& wall = make("Wall");
    wall.transform().setPosition(c.wallAt);
    wall.addComponent<engine::BoxCollider>().size = {20, 20, 0.5f};
    frame();
    frame();
    // Half of the 0.5 depth comes off to reach the near face: the wall at 3 is hit at 2.75.
    const engine::Vec3 underCrosshair = c.wallAt - engine::Vec3(0, 0, 0.25f);
    EXPECT_LT(glm::length(dot.transform().position() - underCrosshair), 0.02f) << c.what;
    EXPECT_TRUE(dotRenderer.enabled()) << c.what;
    world.destroy(wall);
  }
  frame();
  frame();
  EXPECT_FALSE(dotRenderer.enabled()) << "over open sky no dot";
  EXPECT_GT(glm::dot(laserObject.transform().forward(), engine::Vec3(0, 0, 1)), 0.999f)
      << "over open sky the beam runs along the line of sight";
}

TEST_F(CentreShotTest, NoFiringClipWhileMovingOrAfterDeath) {
  engine::GameObject& body = make("Body");
  auto& clips = body.addComponent<engine::ClipPlayer>();
  clips.clips = {"Standing_Fire_One_Shot1", "Standing_Aim_Idle"};
  player->MainPlayer_animation = engine::Ref<engine::GameObject>(&body);
  frame();
  player->is_moving = true;
  player->Btn_Fire_Anim();
  EXPECT_FALSE(clips.isPlaying("Standing_Fire_One_Shot1"));
  EXPECT_FALSE(player->isInvoking("Become_Idle"));
  player->is_moving = false;
  battle->is_GameEventComplete = true;
  player->Btn_Fire_Anim();
  EXPECT_FALSE(player->isInvoking("Become_Idle"));
  battle->is_GameEventComplete = false;
  // The same call now plays the clip, which shows that the two flags held it back before and not a
  // missing clip.
  player->Btn_Fire_Anim();
  EXPECT_TRUE(clips.isPlaying("Standing_Fire_One_Shot1"));
  EXPECT_TRUE(player->isInvoking("Become_Idle"));
}

TEST(CrosshairTest, LookHeightStaysWithinItsLimits) {
  Crosshair_e crosshair;
  crosshair.min_angle = -10;
  crosshair.max_angle = 10;
  crosshair.LookHeight(6);
  // 6 + 6 would pass 10, and the expected 6 shows the step is dropped whole instead of cut to the
  // limit. The later -16 lands exactly on -10, which is allowed.
  crosshair.LookHeight(6);
  EXPECT_FLOAT_EQ(crosshair.lookHeight, 6);
  crosshair.LookHeight(-16);
  EXPECT_FLOAT_EQ(crosshair.lookHeight, -10);
}

}  // namespace
