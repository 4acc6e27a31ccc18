/*
 * Flies a projectile in straight steps, one per fixed update, until it hits something or grows too
 * old, and offers two helpers that place template copies in the world. Start fixes the velocity,
 * FixedUpdate advances it, and finish handles the contact. Both endings set spent_, so a later
 * step can neither hit nor expire again.
 */
#include "platform/weapons/projectile.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace engine {

ENGINE_REFLECT(Projectile) {
  r.field("speed", &Projectile::speed);
  r.field("gravityScale", &Projectile::gravityScale);
  r.field("lifetime", &Projectile::lifetime);
}

GameObject* spawnAt(const TemplateRef& source, const Vec3& point, const Vec3& facing) {
  World* world = World::current();
  if (!source || !world) return nullptr;
  return &world->instantiate(*source, point, lookRotation(facing));
}

GameObject* fireFrom(const TemplateRef& source, const Ref<GameObject>& muzzle, const Transform& shooter) {
  const Transform& from = muzzle ? muzzle->transform() : shooter;
  return spawnAt(source, from.position(), from.forward());
}

Vec3 Projectile::direction() const {
  const float length = glm::length(velocity_);
  return length > 1e-6f ? velocity_ / length : transform().forward();
}

void Projectile::Start() { velocity_ = transform().forward() * speed; }

void Projectile::FixedUpdate() {
  if (spent_) return;
  const float dt = Time::fixedDeltaTime();
  velocity_ += Physics::gravity() * gravityScale * dt;
  const Vec3 from = transform().position();
  // The sweep is as long as the step: at speed 150, a step of 0.02 s covers 3 units.
  const Vec3 step = velocity_ * dt;
  const float distance = glm::length(step);
  // A zero step has no direction, and dividing by its length would give NaN.
  if (distance > 0) {
    if (auto hit = Physics::raycast(from, step / distance, distance, layerMask)) return finish(*hit);
    transform().setPosition(from + step);
    transform().setRotation(lookRotation(step));
  }
  age_ += dt;
  if (age_ >= lifetime) {
    spent_ = true;
    world().destroy(gameObject());
  }
}

void Projectile::finish(const RaycastHit& hit) {
  spent_ = true;
  transform().setPosition(hit.point);
  onImpact(hit);
  world().destroy(gameObject());
}

}  // namespace engine
