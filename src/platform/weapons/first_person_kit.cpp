/*
 * Turns a view by the drag of one finger and counts an object's health down to a single death.
 * Each late frame the look first follows or drops the finger it holds and only then takes a new
 * one. The drag passes from pixels to degrees in turnBy and on to the two targets in turnDegrees,
 * which other code may call as well. Damage runs through ApplyDamage into Die, and the dead_ flag
 * then closes both.
 */
#include "platform/weapons/first_person_kit.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/weapons/kit_settings.h"

namespace engine {

ENGINE_REFLECT(TouchLook) {
  r.field("RotationSensitivity", &TouchLook::RotationSensitivity);
  r.field("degreesPerPixel", &TouchLook::degreesPerPixel);
  r.field("minPitch", &TouchLook::minPitch);
  r.field("maxPitch", &TouchLook::maxPitch);
  r.field("yawTarget", &TouchLook::yawTarget);
  r.field("pitchTarget", &TouchLook::pitchTarget);
}

ENGINE_REFLECT(DamageHandler) {
  r.field("health", &DamageHandler::health);
  r.field("deathSound", &DamageHandler::deathSound);
  r.field("deathObjects", &DamageHandler::deathObjects);
  r.field("destroyOnDeath", &DamageHandler::destroyOnDeath);
  r.op("ApplyDamage", &DamageHandler::ApplyDamage);
  r.op("Die", &DamageHandler::Die);
}

// --- TouchLook ----------------------------------------------------------------------

void TouchLook::Start() {
  // The hook is tested first because calling an empty std::function throws; a set one replaces the
  // value the scene gave.
  if (const auto& sensitivity = weaponKitSettings().lookSensitivity) RotationSensitivity = sensitivity();
  if (!yawTarget) yawTarget = Ref<GameObject>(gameObject());
  if (!pitchTarget) pitchTarget = Ref<GameObject>(gameObject());
}

void TouchLook::LateUpdate() {
  input::Input* in = input::Input::current();
  if (!in) return;
  followFinger(*in);
  // After the finger that ends this frame lets go, so that a finger coming
  // down in the same frame is taken (a touch begins for one frame only).
  if (!touchId_) touchId_ = claimFreshTouch(*in);
}

std::optional<int> TouchLook::claimFreshTouch(input::Input& in) {
  // The claim stands last in the condition, so it is tried only on a touch that began this frame
  // without an owner.
  for (const input::Touch& t : in.touches())
    if (t.phase == input::Phase::Began && t.owner == input::Owner::None && in.claim(t.id, input::Owner::Look)) return t.id;
  return std::nullopt;
}

void TouchLook::followFinger(const input::Input& in) {
  if (!touchId_) return;
  const input::Touch* t = in.touch(*touchId_);
  // A finger the input no longer knows counts as lifted.
  if (!t || t->isOver()) {
    touchId_.reset();
    return;
  }
  // Paused or at a result dialog the view holds still; the finger stays ours.
  if (Time::timeScale() == 0) return;
  turnBy(t->delta);
}

void TouchLook::turnBy(const Vec2& pixels) {
  if (pixels == Vec2(0)) return;
  // With the default values a drag of 40 pixels to the right gives 40 * 0.5 * 0.25 * 1 = 5 degrees
  // of yaw.
  turnDegrees(pixels * RotationSensitivity * (degreesPerPixel * slowdown));
}

void TouchLook::turnDegrees(const Vec2& degrees) {
  if (yawTarget) yawTarget->transform().rotate(axis::up, degrees.x, Space::World);
  if (!pitchTarget) return;
  // From the target's pitch of the moment: other controls may pitch it too.
  Vec3 angles = pitchTarget->transform().localEulerAngles();
  // The remainder brings the angle into -180..180 before the clamp: 350 becomes -10, and 5 more
  // degrees give -5. Clamped as it stands, 355 would jump to maxPitch.
  angles.x = std::clamp(std::remainder(angles.x, 360.0f) + degrees.y, minPitch, maxPitch);
  pitchTarget->transform().setLocalEulerAngles(angles);
}

// --- DamageHandler ------------------------------------------------------------------

void DamageHandler::ApplyDamage(float amount) {
  if (dead_ || !isActiveAndEnabled()) return;
  health -= amount;
  if (health <= 0) Die();
}

void DamageHandler::Die() {
  if (dead_ || !isActiveAndEnabled()) return;
  // Set before the steps below, so damage dealt from within reportDeath cannot start a second
  // death.
  dead_ = true;
  playDeathSound();
  reportDeath();
  leaveDeathObjects();
  if (destroyOnDeath) world().destroy(gameObject());
  else gameObject().setActive(false);
}

void DamageHandler::playDeathSound() {
  auto* source = gameObject().getComponent<AudioSource>();
  if (source && !deathSound.empty()) source->playOneShot(deathSound);
}

void DamageHandler::leaveDeathObjects() {
  for (const TemplateRef& object : deathObjects)
    if (object) world().instantiate(*object, transform().position(), transform().rotation());
}

}  // namespace engine
