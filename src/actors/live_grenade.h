#pragma once
// LiveGrenade: a thrown grenade. It flies as the kits' rounds do, pulled
// down by gravity, and bursts at the first collider it meets: each zombie
// standing within `radius` of the burst loses `damage` health from its
// damage handler, which reports the kills it makes.

#include "platform/scene/template.h"
#include "platform/weapons/projectile.h"

class LiveGrenade : public engine::Projectile {
  ENGINE_COMPONENT(LiveGrenade, engine::Projectile)
  float radius = 4;                 // scene units from the burst
  float damage = 100;               // health points, the same for every zombie reached
  engine::TemplateRef burstEffect;  // optional: made where it bursts

 protected:
  void onImpact(const engine::RaycastHit& hit) override;

 private:
  void woundZombiesAround(const engine::Vec3& point) const;
};
