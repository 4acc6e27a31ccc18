#include "actors/gunman.h"

#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/anim/anim.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/weapons/projectile.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(Newwwww) {
  r.field("enemyMesh", &Newwwww::enemyMesh);
  r.field("agentDesitnationTarget", &Newwwww::agentDesitnationTarget);
  r.field("destinationChangeRate", &Newwwww::destinationChangeRate);
  r.field("gunAI", &Newwwww::gunAI);
  r.field("ref_test", &Newwwww::ref_test);
  r.field("destIndex", &Newwwww::destIndex);
  r.field("delaytime", &Newwwww::delaytime);
  r.field("can_callAnim", &Newwwww::can_callAnim);
  r.field("indexP", &Newwwww::indexP);
  r.field("ref_enemeyBehavior", &Newwwww::ref_enemeyBehavior);
  r.op("setDestinations", &Newwwww::setDestinations);
  r.op("LookatPlayer", &Newwwww::LookatPlayer);
  r.field("muzzleFlash", &Newwwww::muzzleFlash);
  r.field("hitEffect", &Newwwww::hitEffect);
  r.op("fireAtPlayer", &Newwwww::fireAtPlayer);
  r.op("canEnemyDie", &Newwwww::canEnemyDie);
}

namespace {

// At its point the agent brakes at once; on its way it runs.
constexpr float kHoldAcceleration = 200, kRunAcceleration = 8, kRunSpeed = 3.5f;
// The agent counts as at its point below this much path left.
constexpr float kAtPoint = 1.0f;
constexpr float kRemovedAfterDeath = 3.0f;  // seconds
constexpr float kShotDamage = 0.01f;  // of a full health bar: one of the width's 100

float gameClock() { return static_cast<float>(engine::Time::time()); }

}  // namespace

engine::GameObject* Newwwww::player() {
  if (!player_ || !player_->activeInHierarchy()) player_ = engine::Ref<engine::GameObject>(engine::GameObject::find("PlayerController"));
  return player_.get();
}

void Newwwww::Start() {
  currentTime = enemyCurrentTime = gameClock();
  enemyFireRate = static_cast<float>(Game_Controller::Instance().selected_Level) * 0.04f + 0.2f;
  agent = engine::Ref<engine::NavMeshAgent>(gameObject().getComponent<engine::NavMeshAgent>());
  invoke("LookatPlayer", 0.4f);
  time = gameClock();
}

void Newwwww::Update() {
  if (!isAlive) return;
  engine::GameObject* target = player();
  if (can_Lookat && ref_test && target) ref_test->transform().lookAt(target->transform().position());
  if (ref_enemeyBehavior != EnemyType::Aggressive || !agent) return;
  if (agent->remainingDistance() < kAtPoint) {
    holdPoint(target);
  } else {
    moveOn();
  }
}

// At its point: crouch-fire while the player is near, and leave for the
// next point once the point has been held long enough.
void Newwwww::holdPoint(engine::GameObject* target) {
  agent->acceleration = kHoldAcceleration;
  agent->speed = 0;
  agent->stop();
  if (!target) return;
  if (glm::distance(target->transform().position(), transform().position()) >= kGunmanRange) {
    setTrigger("canIdle");
    return;
  }
  setTrigger("canCrouchFire");
  if (gameClock() <= currentTime + destinationChangeRate) return;
  currentTime = gameClock();
  canAssign = true;
  setDestinations();
  setTrigger("canFire");
}

// On its way: running, and firing while a firing state shows.
void Newwwww::moveOn() {
  orderMove(kRunAcceleration, kRunSpeed);
  auto* animator = enemyMesh ? enemyMesh->getComponent<engine::Animator>() : nullptr;
  if (animator && (animator->isInState("Crouch with auto fire") || animator->isInState("Run with carbine aimed")))
    animator->setTrigger("canFire");
}

// Stopped and at once resumed, so a gunman braked at its point runs again.
void Newwwww::orderMove(float acceleration, float speed) {
  agent->acceleration = acceleration;
  agent->speed = speed;
  agent->stop();
  agent->resume();
}

void Newwwww::setTrigger(const char* name) {
  if (!enemyMesh) return;
  if (auto* animator = enemyMesh->getComponent<engine::Animator>()) animator->setTrigger(name);
}

void Newwwww::setDestinations() {
  if (!canAssign || !agent) return;
  orderMove(kRunAcceleration, kRunSpeed);
  if (engine::GameObject* point = getDestPT()) agent->setDestination(point->transform().position());
  canAssign = false;
}

// The point after the current one; the first of the cycle comes after the last.
engine::GameObject* Newwwww::getDestPT() {
  if (agentDesitnationTarget.empty()) return nullptr;
  ++indexP;
  if (indexP >= static_cast<int>(agentDesitnationTarget.size())) indexP = 0;
  return agentDesitnationTarget[static_cast<std::size_t>(indexP)].get();
}

void Newwwww::LookatPlayer() { can_Lookat = true; }

// One shot along the gunman's forward axis, at most once per enemyFireRate;
// only the player's own collider takes it.
void Newwwww::fireAtPlayer() {
  if (gameClock() <= enemyCurrentTime + enemyFireRate) return;
  enemyCurrentTime = gameClock();
  const std::optional<engine::RaycastHit> hit = engine::Physics::raycast(transform().position(), transform().forward());
  leaveShotEffects(hit);
  if (!hit || hit->gameObject().name() != "Player") return;
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  if (!battle || battle->playerHealthBarWidth <= 2) return;
  battle->playerHealthBarWidth -= 1;
  // The width alone shows nowhere and, run down, would only spare the player
  // the zombies: a hit takes its hundredth off the health bar too.
  battle->hurtPlayerFrom(transform().position(), kShotDamage);
}

void Newwwww::leaveShotEffects(const std::optional<engine::RaycastHit>& hit) const {
  if (gunAI) engine::spawnAt(muzzleFlash, gunAI->transform().position(), transform().forward());
  if (hit) engine::spawnAt(hitEffect, hit->point, hit->normal);
}

void Newwwww::canEnemyDie() {
  if (!isAlive) return;
  engine::World& world = this->world();
  if (auto* body = gameObject().getComponent<engine::Rigidbody>()) world.destroy(*body);
  if (agent) {
    agent->acceleration = kHoldAcceleration;
    agent->speed = 0;
    agent->stop();
    agent->setEnabled(false);
  }
  if (enemyMesh)
    if (auto* animator = enemyMesh->getComponent<engine::Animator>()) animator->setBool("canDie", true);
  if (gunAI) {
    gunAI->setActive(false);
    world.destroy(*gunAI);
  }
  isAlive = false;
  world.destroy(transform().root().gameObject(), kRemovedAfterDeath);
}

std::vector<Newwwww*> livingGunmen() {
  std::vector<Newwwww*> out;
  for (engine::Scene* scene : engine::World::current()->scenes())
    for (auto& root : scene->roots())
      if (root->activeInHierarchy())
        if (Newwwww* gunman = root->getComponentInChildren<Newwwww>(); gunman && gunman->isAlive) out.push_back(gunman);
  return out;
}

engine::Vec3 gunmanBodyCentre(engine::GameObject& gunman) {
  if (const auto* box = gunman.getComponent<engine::BoxCollider>()) {
    const auto b = box->bounds();
    return (b.min + b.max) * 0.5f;
  }
  return gunman.transform().position() + engine::Vec3(0, 0.9f, 0);
}
