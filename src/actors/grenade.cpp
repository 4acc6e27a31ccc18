/*
 * Takes a grenade from the throw to its blast. The thrower creates it from a template and gives it
 * a velocity; the grenade then moves itself in fixed steps, bouncing off what a ray meets, until
 * its fuse calls Explode. The blast hurts enemies in range, shakes the main camera and ends the
 * grenade. A counter shows the thrower's remaining stock, and the shake is a fading random offset
 * on the camera's local position.
 */
#include "actors/grenade.h"

#include <algorithm>

#include "actors/enemy_controller.h"
#include "actors/kill_routine.h"
#include "actors/weapon_hooks.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "core/player_options.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/weapons/first_person_kit.h"

ENGINE_REFLECT(GrenadeThrower) {
  r.field("grenade", &GrenadeThrower::grenade);
  r.field("grenades", &GrenadeThrower::grenades);
  r.field("throwSpeed", &GrenadeThrower::throwSpeed);
  r.field("throwLift", &GrenadeThrower::throwLift);
  r.field("throwFrom", &GrenadeThrower::throwFrom);
  r.field("audioSource", &GrenadeThrower::audioSource);
  r.field("throwSound", &GrenadeThrower::throwSound);
  r.op("Throw", &GrenadeThrower::Throw);
}

ENGINE_REFLECT(Grenade) {
  r.field("fuseTime", &Grenade::fuseTime);
  r.field("blastRadius", &Grenade::blastRadius);
  r.field("damage", &Grenade::damage);
  r.field("bounciness", &Grenade::bounciness);
  r.field("radius", &Grenade::radius);
  r.field("shakeSeconds", &Grenade::shakeSeconds);
  r.field("shakeStrength", &Grenade::shakeStrength);
  r.op("Explode", &Grenade::Explode);
}

ENGINE_REFLECT(GrenadeCounter) {
  r.field("thrower", &GrenadeCounter::thrower);
  r.field("ref_countText", &GrenadeCounter::ref_countText);
}

ENGINE_REFLECT(CameraShake) {}

namespace {

bool playerHasDied() {
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  // Without a battle this is false, so throwing works there too.
  return battle && battle->is_GameEventComplete;
}

}  // namespace

// --- GrenadeThrower ------------------------------------------------------------

engine::GameObject* throwGrenade(const engine::TemplateRef& grenade, const engine::Transform& from, float lift,
                                 float speed, float reach) {
  engine::World* world = engine::World::current();
  if (!grenade || !world) return nullptr;
  // The lift is added before normalizing, so it tilts the throw without making it faster: level
  // aim with a lift of 0.2 rises about 11 degrees.
  const engine::Vec3 aim = glm::normalize(from.forward() + engine::Vec3(0, lift, 0));
  // Upright: its burst's smoke rises whichever way the thrower looked.
  engine::GameObject& live = world->instantiate(*grenade, from.position() + from.forward() * reach, engine::Quat(1, 0, 0, 0));
  if (auto* flight = live.getComponent<Grenade>()) flight->launch(aim * speed);
  // Counted for the whole world, whoever throws; `thrown_` counts one thrower's own.
  ++world->service<BattleTally>().grenadesThrown;
  return &live;
}

void GrenadeThrower::Throw() {
  if (grenades <= 0 || playerHasDied()) return;
  // A throw that creates nothing returns null and costs no grenade.
  if (!throwGrenade(grenade, throwFrom ? throwFrom->transform() : transform(), throwLift, throwSpeed)) return;
  --grenades;
  ++thrown_;
  if (audioSource && !throwSound.empty()) audioSource->playOneShot(throwSound);
}

// --- Grenade -------------------------------------------------------------------

void Grenade::Start() { invoke("Explode", fuseTime); }

void Grenade::FixedUpdate() {
  if (exploded_) return;
  const float dt = engine::Time::fixedDeltaTime();
  // Gravity goes into the velocity before the step is taken from it, so this step already falls.
  velocity_ += engine::Physics::gravity() * dt;
  const engine::Vec3 from = transform().position();
  const engine::Vec3 step = velocity_ * dt;
  const float length = glm::length(step);
  if (length <= 0) return;
  // The ray reaches one radius past the step, so the grenade's surface meets the obstacle and not
  // its centre.
  const auto hit = engine::Physics::raycast(from, step, length + radius);
  if (!hit) {
    transform().setPosition(from + step);
    return;
  }
  // Rests one radius off the surface and drops what was left of the step. With a bounciness of
  // 0.4, a straight fall at 10 leaves the floor at 4.
  transform().setPosition(hit->point + hit->normal * radius);
  velocity_ = glm::reflect(velocity_, hit->normal) * bounciness;
}

void Grenade::Explode() {
  // The fuse and a direct call can both end up here; the first one wins and cancels the pending
  // fuse.
  if (exploded_) return;
  exploded_ = true;
  cancelInvoke("Explode");
  killed_ = hitEnemiesInBlast();
  shakeCamera();
  if (auto* own = gameObject().getComponent<engine::DamageHandler>()) own->Die();
  else world().destroy(gameObject());
}

int Grenade::hitEnemiesInBlast() {
  const engine::Vec3 centre = transform().position();
  int killed = 0;
  for (engine::GameObject* enemy : engine::GameObject::findGameObjectsWithTag("Enemy")) {
    // Measured to the enemy's origin, not its collider, with the radius itself included. Damage is
    // the same at any distance inside.
    if (glm::distance(enemy->transform().position(), centre) > blastRadius) continue;
    EnemyDamageHandler* health = standingHealth(*enemy);
    if (!health) continue;
    health->ApplyDamage(damage);
    // Survivors are hurt but not counted.
    if (!health->dead()) continue;
    closeStruckPart(*enemy);  // a fallen zombie takes no more shots
    ++killed;
  }
  return killed;
}

void Grenade::shakeCamera() const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  if (auto* shaker = camera->gameObject().getComponent<CameraShake>()) shaker->shake(shakeSeconds, shakeStrength);
}

// --- GrenadeCounter --------------------------------------------------------------

void GrenadeCounter::LateUpdate() {
  // The text is rebuilt only when the stock differs from the number last shown.
  if (!thrower || !ref_countText || thrower->grenades == shown_) return;
  shown_ = thrower->grenades;
  ref_countText->text = std::to_string(shown_);
}

// --- CameraShake ---------------------------------------------------------------

void CameraShake::shake(float seconds, float strength) {
  if (playerOptions().reducedMotion) return;  // the blast is heard and seen, the view holds still
  // A running shake gives way only to one with more left in it, as strength times seconds. With
  // 0.3 for 0.5 s remaining (0.15), a new 0.2 for 0.5 s (0.10) is ignored and 0.4 for 0.5 s (0.20)
  // takes over.
  if (seconds <= 0 || (shaking() && strength * seconds <= strength_ * left_)) return;
  left_ = total_ = seconds;
  strength_ = strength;
}

// Fades out over the shake; the last frame restores the resting place.
void CameraShake::LateUpdate() {
  engine::Transform& t = transform();
  // Last frame's offset comes off first, so offsets do not pile up and movement from elsewhere is
  // kept.
  t.setLocalPosition(t.localPosition() - offset_);
  offset_ = engine::Vec3(0);
  if (!shaking()) return;
  left_ = std::max(0.0f, left_ - engine::Time::deltaTime());
  if (left_ <= 0) return;
  // Halfway through, a strength of 0.1 gives at most 0.05 either way, sideways and up or down.
  const float amount = strength_ * left_ / total_;
  offset_ = engine::Vec3(engine::Random::range(-amount, amount), engine::Random::range(-amount, amount), 0);
  t.setLocalPosition(t.localPosition() + offset_);
}
