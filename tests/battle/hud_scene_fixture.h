#pragma once
// The GamePlay scene loaded as a player meets it, with helpers to find its
// widgets, tap them, and bring the first zombies near.

#include <gtest/gtest.h>

#include <limits>

#include "actors/enemy_controller.h"
#include "actors/kill_routine.h"
#include "actors/weapon_hooks.h"
#include "battle/battle_controller.h"
#include "battle/tutorial_game.h"
#include "core/game_controller.h"
#include "platform/core/random.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

class HudSceneTest : public GameTest {
 protected:
  HudSceneTest() {
    EXPECT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
    run(0.1);
  }
  ~HudSceneTest() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  engine::GameObject& object(const char* path) {
    engine::GameObject* o = engine::GameObject::find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  engine::ui::Rect rectOf(const char* path) {
    const engine::ui::Placed* p = world.service<engine::ui::UiSystem>().find(object(path));
    EXPECT_NE(p, nullptr) << path;
    return p ? p->rect : engine::ui::Rect{};
  }
  engine::Vec2 middleOf(const char* path) {
    const engine::ui::Rect r = rectOf(path);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  engine::input::Input& input() { return world.service<engine::input::Input>(); }
  void tap(const char* path) {
    const engine::Vec2 at = middleOf(path);
    input().touchDown(7, at);
    frame();
    input().touchUp(7, at);
    frame();
  }

  // The battle of level 1 under way, its opening skipped, with its first
  // zombies walked in near enough to fill the crosshair's middle.
  GameController& battleWithZombiesNear() {
    engine::Random::seed(5);
    object("Tutorial").getComponent<Tutorial_Game>()->skipTutorials();
    for (int i = 0; i < 600 && !nearestZombie(); ++i) frame();
    EXPECT_TRUE(nearestZombie()) << "no zombie walked in";
    run(3.0);
    return *Game_Controller::Instance().ref_gameController;
  }
  EnemyController* nearestZombie() {
    const engine::Vec3 eye = engine::Camera::main()->transform().position();
    EnemyController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::GameObject* o : engine::GameObject::findGameObjectsWithTag("Enemy")) {
      auto* zombie = o->getComponent<EnemyController>();
      const float d = glm::distance(eye, o->transform().position());
      if (!zombie || !zombie->isAlive || d >= bestDistance) continue;
      best = zombie;
      bestDistance = d;
    }
    return best;
  }
  // Turns the view onto the zombie's body, which the next frame's aim sees.
  void aimAt(EnemyController& zombie) {
    const auto body = zombie.gameObject().getComponent<engine::BoxCollider>()->bounds();
    engine::Transform& eye = engine::Camera::main()->transform();
    eye.setRotation(engine::lookRotation((body.min + body.max) * 0.5f - eye.position()));
    frame();
  }
  EnemyController& aimAtTheNearestZombie() {
    EnemyController* zombie = nearestZombie();
    EXPECT_TRUE(zombie);
    aimAt(*zombie);
    return *zombie;
  }
  static int centreShotKills() { return engine::World::current()->service<KillTally>().of(KillWeapon::CentreShot); }
  // Rounds in the rifle's magazine: the fire button's rifle binding takes one a shot.
  int roundsLeft() {
    for (engine::Scene* scene : world.scenes())
      for (auto& root : scene->roots())
        if (auto* rifle = root->getComponentInChildren<BasicInputExample>(); rifle && rifle->launcher)
          return rifle->launcher->roundsLeft();
    ADD_FAILURE() << "no rifle in the scene";
    return -1;
  }
  static bool sticksUp() { return Game_Controller::Instance().ref_gameController->ref_Joystic->activeSelf(); }
  // The tutorial skipped: the joysticks are out and the first wave comes.
  void startFight() {
    object("Tutorial").getComponent<Tutorial_Game>()->skipTutorials();
    run(0.2);
    ASSERT_TRUE(sticksUp());
  }
  void pressBack() {
    auto& input = world.service<engine::input::Input>();
    input.setKey(engine::input::Key::Escape, true);
    frame();
    input.setKey(engine::input::Key::Escape, false);
    frame();
  }
  static bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
};
