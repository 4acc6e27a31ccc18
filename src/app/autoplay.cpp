#include "app/autoplay.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "actors/aim_feedback.h"
#include "actors/enemy_controller.h"
#include "battle/battle_controller.h"
#include "battle/battle_report.h"
#include "battle/tutorial_game.h"
#include "core/game_controller.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"

ENGINE_REFLECT(AutoPlayer) {
  r.field("fires", &AutoPlayer::fires);
  r.field("turnRate", &AutoPlayer::turnRate);
  r.field("fireInterval", &AutoPlayer::fireInterval);
}

namespace {

template <class T> T* findInScenes() {
  for (engine::Scene* scene : engine::World::current()->scenes())
    for (auto& root : scene->roots())
      if (T* found = root->getComponentInChildren<T>()) return found;
  return nullptr;
}

bool isLiveZombie(engine::GameObject& o) {
  if (auto* z = o.getComponent<EnemyController>()) return z->isAlive;
  if (auto* z = o.getComponent<EnemyController1>()) return z->isAlive;
  return false;
}

engine::Vec3 aimPoint(engine::GameObject& zombie) {
  if (auto* box = zombie.getComponentInChildren<engine::BoxCollider>()) {
    const auto b = box->bounds();
    return (b.min + b.max) * 0.5f;
  }
  return zombie.transform().position() + engine::Vec3(0, 1, 0);
}

// Rotates `current` toward `wanted` (degrees) by at most `step`, the short way.
float approachAngle(float current, float wanted, float step) {
  float diff = std::remainder(wanted - current, 360.0f);
  if (std::abs(diff) <= step) return wanted;
  return current + (diff > 0 ? step : -step);
}

}  // namespace

void AutoPlayer::Update() {
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  if (!battle || !summary_.empty()) return;
  if (battleOver(*battle)) return;
  skipTutorial();
  if (skipped_) aimAndFire();
}

void AutoPlayer::skipTutorial() {
  if (skipped_) return;
  Tutorial_Game* tutorial = findInScenes<Tutorial_Game>();
  if (!tutorial || !tutorial->rf_skip_btn || !tutorial->rf_skip_btn->activeInHierarchy()) return;
  if (auto* button = tutorial->rf_skip_btn->getComponent<engine::ui::Button>()) skipped_ = button->click();
}

bool AutoPlayer::battleOver(const GameController& battle) {
  const bool won = battle.target_count > 0 && battle.enemyDeathCounter >= battle.target_count;
  const bool lost = battle.is_GameEventComplete;
  if (!won && !lost) return false;
  // The line waits for the HUD's result dialog (it opens 3 s of game time
  // after the end), but not for ever.
  if (endedAt_ < 0) endedAt_ = engine::Time::realtimeSinceStartup();
  const std::string dialog = resultDialogNote();
  if (dialog.empty() && engine::Time::realtimeSinceStartup() - endedAt_ < kResultDialogWait) return true;
  const float health = battle.ref_HealthSlider ? battle.ref_HealthSlider->fillAmount() : 0;
  char line[256];
  std::snprintf(line, sizeof line,
                "battle over: result %s, kills %d, target %d, health %.2f, score %d, game time %.1f s, frames %lld",
                won ? "won" : "lost", battle.enemyDeathCounter, battle.target_count, health, battle.score,
                engine::Time::time(), static_cast<long long>(engine::Time::frameCount()));
  summary_ = std::string(line) + ", " + (dialog.empty() ? std::string("no result dialog") : dialog);
  engine::log::info(summary_);
  if (quitAtEnd) engine::Device::requestQuit();
  return true;
}

engine::GameObject* AutoPlayer::nearestZombie(const engine::Vec3& from) const {
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (engine::GameObject* enemy : engine::GameObject::findGameObjectsWithTag("Enemy")) {
    if (!isLiveZombie(*enemy)) continue;
    const float d = glm::distance(from, enemy->transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = enemy;
    }
  }
  return best;
}

void AutoPlayer::turnToward(const engine::Vec3& point) {
  engine::Camera* camera = engine::Camera::main();
  engine::GameObject* rig = engine::GameObject::find("Player_Controller");
  if (!camera || !rig) return;
  const engine::Vec3 eye = camera->transform().position();
  const engine::Vec3 to = point - eye;
  const float wantedYaw = glm::degrees(std::atan2(to.x, to.z));
  const float wantedPitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
  const float step = turnRate * engine::Time::deltaTime();

  engine::Vec3 rigAngles = rig->transform().eulerAngles();
  rigAngles.y = approachAngle(rigAngles.y, wantedYaw, step);
  rig->transform().setEulerAngles({0, rigAngles.y, 0});
  engine::Vec3 camAngles = camera->transform().localEulerAngles();
  const float pitch = approachAngle(std::remainder(camAngles.x, 360.0f), wantedPitch, step);
  camera->transform().setLocalEulerAngles({pitch, 0, 0});
}

void AutoPlayer::pressFire() {
  engine::GameObject* fire = engine::GameObject::find("FireButton");
  if (!fire) return;
  if (auto* button = fire->getComponent<engine::ui::Button>()) button->click();
}

void AutoPlayer::aimAndFire() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::GameObject* target = nearestZombie(camera->transform().position());
  if (!target) return;
  turnToward(aimPoint(*target));
  if (!fires) return;
  Camera_CrossAlerter* alerter = findInScenes<Camera_CrossAlerter>();
  const bool red = alerter && alerter->ref_crossHair && alerter->ref_crossHair->color == engine::Color{1, 0, 0, 1};
  if (!red || engine::Time::time() - lastShot_ < fireInterval) return;
  lastShot_ = engine::Time::time();
  pressFire();
}
