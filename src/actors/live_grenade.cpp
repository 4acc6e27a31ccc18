/*
 * Bursts a thrown grenade at its point of impact: the effect is made first, then the tagged
 * enemies around that point lose health.
 */
#include "actors/live_grenade.h"

#include "actors/kill_routine.h"
#include "actors/weapon_hooks.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(LiveGrenade) {
  r.field("radius", &LiveGrenade::radius);
  r.field("damage", &LiveGrenade::damage);
  r.field("burstEffect", &LiveGrenade::burstEffect);
}

void LiveGrenade::onImpact(const engine::RaycastHit& hit) {
  engine::spawnAt(burstEffect, hit.point, hit.normal);
  woundZombiesAround(hit.point);
}

void LiveGrenade::woundZombiesAround(const engine::Vec3& point) const {
  for (engine::GameObject* zombie : engine::GameObject::findGameObjectsWithTag("Enemy")) {
    // Measured to the zombie's own position, edge included: with radius 4, one at 4.0 is hit and
    // one at 4.1 is not.
    if (glm::distance(zombie->transform().position(), point) > radius) continue;
    EnemyDamageHandler* health = standingHealth(*zombie);
    if (!health) continue;
    health->ApplyDamage(damage);
    // Only a death closes the box; a wounded zombie stays hittable.
    if (health->dead()) closeStruckPart(*zombie);
  }
}
