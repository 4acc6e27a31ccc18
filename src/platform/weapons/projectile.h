#pragma once
// The flight shared by the kits' bullets. A projectile flies from where it
// was made along its object's forward, one swept ray per fixed step: the
// ray covers the whole distance of the step, so a bullet never passes
// through a thin collider however fast it is. At the first solid collider
// crossed it moves to the contact point, hands the hit to onImpact and is
// destroyed; unhit, it is destroyed after `lifetime`.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/scene/component.h"

namespace engine {

class Projectile : public Component {
  ENGINE_COMPONENT(Projectile, Component)
  float speed = 150;        // units per second, along the object's forward when first active
  float gravityScale = 0;   // times the physics gravity, 0: a straight line
  float lifetime = 3;       // seconds of game time before an unhit projectile goes
  std::uint32_t layerMask = kDefaultRaycastLayers;  // what it can hit

  void Start() override;
  void FixedUpdate() override;

  const Vec3& velocity() const { return velocity_; }  // units per second
  Vec3 direction() const;                              // of flight, unit length

 protected:
  // The contact of this step's sweep. The projectile is destroyed after it.
  virtual void onImpact(const RaycastHit& hit) = 0;

 private:
  void finish(const RaycastHit& hit);

  Vec3 velocity_{0};
  float age_ = 0;
  bool spent_ = false;
};

// A copy of `source` at a point, turned so that its forward points along
// `facing` (when not zero); null with no world or no template.
GameObject* spawnAt(const TemplateRef& source, const Vec3& point, const Vec3& facing);
// A shot: at the muzzle, facing where it points; from `shooter` without one.
GameObject* fireFrom(const TemplateRef& source, const Ref<GameObject>& muzzle, const Transform& shooter);

}  // namespace engine
