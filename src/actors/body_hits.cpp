/*
 * Turns a bullet's hit into damage on a health component. Each receiver raises the hit-marker
 * event, takes the damage through one shared helper, then plays the sound at the hit point and
 * runs the kit's base hit.
 */
#include "actors/body_hits.h"

#include "battle/hit_markers.h"
#include "platform/core/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Hit_Body) {}
ENGINE_REFLECT(Hit_Head) {}

namespace {

void damage(engine::GameObject* holder, int amount, const engine::GunBullet& bullet, int variant) {
  // With no holder, or no health on it, nothing is hurt, yet the receivers still raise the marker
  // and play the sound.
  auto* health = holder ? holder->getComponent<engine::DeadBodyHealth>() : nullptr;
  if (health) health->TakeDamage(amount, bullet.direction() * static_cast<float>(bullet.HitForce), variant);
}

}  // namespace

void Hit_Body::OnHit(const engine::RaycastHit& hit, engine::GunBullet& bullet) {
  HitMarkers::enemyHit.raise();
  damage(&gameObject(), bullet.Damage, bullet, engine::Random::rangeInclusive(0, 1));
  playHitSound(hit.point);
  baseHit(hit, bullet);
}

void Hit_Head::OnHit(const engine::RaycastHit& hit, engine::GunBullet& bullet) {
  HitMarkers::enemyHit.raise();
  damage(RootObject.get(), 3 * bullet.Damage, bullet, 2);
  playHitSound(hit.point);
  baseHit(hit, bullet);
}
