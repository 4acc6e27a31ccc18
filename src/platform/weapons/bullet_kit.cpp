/*
 * Carries a shot from the trigger to its effects: the gun spawns a bullet, the bullet's impact
 * calls the receivers on the object it hit, and a receiver leaves a hit sound and pushes its body.
 * Nothing on that path lowers health; DeadBodyHealth acts when its TakeDamage is called.
 */
#include "platform/weapons/bullet_kit.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/scene/game_object.h"
#include "platform/audio/audio_clip_codec.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"
#include "platform/weapons/kit_settings.h"

namespace engine {

ENGINE_REFLECT(Gun) {
  r.field("bullet", &Gun::bullet);
  r.field("muzzle", &Gun::muzzle);
  r.field("shotInterval", &Gun::shotInterval);
  r.field("shotSound", &Gun::shotSound);
  r.op("Fire", &Gun::Fire);
}

ENGINE_REFLECT(GunBullet) {
  r.field("Damage", &GunBullet::Damage);
  r.field("HitForce", &GunBullet::HitForce);
}

ENGINE_REFLECT(DeadBodyHealth) {
  r.field("health", &DeadBodyHealth::health);
  r.field("deadBodies", &DeadBodyHealth::deadBodies);
}

ENGINE_REFLECT(BulletHitSound) {
  r.field("clips", &BulletHitSound::clips);
  r.field("lifetime", &BulletHitSound::lifetime);
}

ENGINE_REFLECT(BulletHitReceiver) {
  r.field("RootObject", &BulletHitReceiver::RootObject);
  r.field("hitSound", &BulletHitReceiver::hitSound);
}

namespace {
// Null when the object has no audio source, so callers test it before playing.
AudioSource* ownSource(const Component& c) { return c.gameObject().getComponent<AudioSource>(); }
}  // namespace

// --- Gun -------------------------------------------------------------------------

void Gun::Start() { applyBulletKitSound(ownSource(*this)); }

void Gun::Fire() {
  const double now = Time::time();
  if (now < nextShotAt_) return;
  // Counted from the shot actually fired: with 0.15, a shot at 1.20 allows the next at 1.35. Calls
  // made too early are dropped, not queued.
  nextShotAt_ = now + shotInterval;
  fireFrom(bullet, muzzle, transform());
  AudioSource* source = ownSource(*this);
  if (source && !shotSound.empty()) source->playOneShot(shotSound);
}

// --- GunBullet ---------------------------------------------------------------------

void GunBullet::Start() {
  // This override hides the base start-up, so it has to be called explicitly.
  Projectile::Start();
  applyBulletKitSound(ownSource(*this));
}

void GunBullet::onImpact(const RaycastHit& hit) {
  for (BulletHitReceiver* receiver : hit.gameObject().getComponents<BulletHitReceiver>()) receiver->OnHit(hit, *this);
}

// --- DeadBodyHealth ----------------------------------------------------------------

void DeadBodyHealth::TakeDamage(int amount, const Vec3& force, int variant) {
  // Once dead, further hits end here, so one death leaves at most one body.
  if (dead_) return;
  health -= static_cast<float>(amount);
  if (health > 0) return;
  dead_ = true;
  // Done before the destroy, since the body is placed from this object's transform.
  replaceByDeadBody(force, variant);
  world().destroy(gameObject());
}

void DeadBodyHealth::replaceByDeadBody(const Vec3& force, int variant) {
  // Also guards the clamp below, whose upper bound would be -1 for an empty list.
  if (deadBodies.empty()) return;
  // With three bodies, variant 5 picks index 2 and variant -1 picks index 0.
  const auto index = static_cast<std::size_t>(std::clamp<int>(variant, 0, static_cast<int>(deadBodies.size()) - 1));
  const TemplateRef& body = deadBodies[index];
  // An unset entry leaves no body, yet the caller still destroys the object.
  if (!body) return;
  GameObject& copy = world().instantiate(*body, transform().position(), transform().rotation());
  deadBody_ = Ref<GameObject>(copy);
  if (auto* rigidbody = copy.getComponentInChildren<Rigidbody>()) rigidbody->addForce(force, ForceMode::Impulse);
}

// --- BulletHitSound ----------------------------------------------------------------

void BulletHitSound::Start() {
  AudioSource* source = ownSource(*this);
  if (source && !clips.empty()) {
    // The upper bound is excluded, so the index stays within the list.
    source->clip = clips[static_cast<std::size_t>(Random::rangeExclusive(0, static_cast<int>(clips.size())))];
    source->play();
  }
  applyBulletKitSound(source);
  // Reached without a source or clips too, so the object does not linger.
  world().destroy(gameObject(), lifetime);
}

// --- BulletHitReceiver -------------------------------------------------------------

void BulletHitReceiver::Awake() {
  if (!RootObject) RootObject = Ref<GameObject>(transform().root().gameObject());
}

void BulletHitReceiver::OnHit(const RaycastHit& hit, GunBullet& bullet) {
  playHitSound(hit.point);
  baseHit(hit, bullet);
}

void BulletHitReceiver::playHitSound(const Vec3& point) { spawnAt(hitSound, point, Vec3{0}); }

void BulletHitReceiver::baseHit(const RaycastHit&, GunBullet& bullet) {
  Rigidbody* body = gameObject().getComponent<Rigidbody>();
  // Kinematic bodies are passed over because forces do not move them.
  if (body && !body->isKinematic) body->addForce(bullet.direction() * static_cast<float>(bullet.HitForce), ForceMode::Impulse);
}

}  // namespace engine
