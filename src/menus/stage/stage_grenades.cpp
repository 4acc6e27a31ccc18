/*
 * Hides the button when no grenades are owned, and otherwise turns presses into throws spaced by
 * game time.
 */
#include "menus/stage/stage_grenades.h"

#include "actors/grenade.h"
#include "core/keys.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(StageGrenades) {
  r.field("grenade", &StageGrenades::grenade);
  r.field("thrower", &StageGrenades::thrower);
  r.field("throwInterval", &StageGrenades::throwInterval);
  r.field("lift", &StageGrenades::lift);
  r.field("speed", &StageGrenades::speed);
  r.field("reach", &StageGrenades::reach);
  r.op("throwGrenade", &StageGrenades::throwGrenade);
}

void StageGrenades::Start() {
  if (keys::read(keys::unlockedGrenade) <= 0) gameObject().setActive(false);
}

void StageGrenades::throwGrenade() {
  const double now = engine::Time::time();
  if (!thrower || now < nextThrowAt_) return;
  // A throw that returns false leaves the wait and the count untouched, so the next press can try
  // again at once.
  if (!::throwGrenade(grenade, thrower->transform(), lift, speed, reach)) return;
  nextThrowAt_ = now + throwInterval;
  ++thrown_;
}
