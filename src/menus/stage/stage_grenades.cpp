#include "menus/stage/stage_grenades.h"

#include "core/keys.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/weapons/projectile.h"

ENGINE_REFLECT(StageGrenades) {
  r.field("grenade", &StageGrenades::grenade);
  r.field("thrower", &StageGrenades::thrower);
  r.field("throwInterval", &StageGrenades::throwInterval);
  r.field("lift", &StageGrenades::lift);
  r.field("reach", &StageGrenades::reach);
  r.op("throwGrenade", &StageGrenades::throwGrenade);
}

void StageGrenades::Start() {
  if (keys::read(keys::unlockedGrenade) <= 0) gameObject().setActive(false);
}

void StageGrenades::throwGrenade() {
  const double now = engine::Time::time();
  if (!thrower || now < nextThrowAt_) return;
  const engine::Transform& hand = thrower->transform();
  const engine::Vec3 direction = glm::normalize(hand.forward() + engine::Vec3(0, lift, 0));
  if (!engine::spawnAt(grenade, hand.position() + hand.forward() * reach, direction)) return;
  nextThrowAt_ = now + throwInterval;
  ++thrown_;
}
