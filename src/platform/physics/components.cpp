// The physics components: what they store and how they join and leave the
// world's PhysicsWorld. The work is the service's.

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/reflect.h"

namespace engine {

namespace {

// The service of the current world, made on first use.
PhysicsWorld& physics(const Component& c) { return c.world().service<PhysicsWorld>(); }

// The service if there is one: leaving never makes one (worlds being torn
// down included).
PhysicsWorld* existingPhysics(const Component& c) { return c.world().findService<PhysicsWorld>(); }

// Compares sizes without sign, since a mirrored object has a negative scale.
float largestOf(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

}  // namespace

// --- Collider ------------------------------------------------------------------

ENGINE_REFLECT(Collider) {
  r.field("isTrigger", &Collider::isTrigger);
  r.field("center", &Collider::center);
}

void Collider::OnEnable() { physics(*this).add(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* p = existingPhysics(*this)) p->remove(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* p = existingPhysics(*this)) p->remove(*this);
}

// Works from the transform at the time of the call: the scale goes into the local shape first,
// then the pose places that shape in the world.
ColliderShape Collider::worldShape() const {
  const physics_detail::Pose pose = physics_detail::poseOf(transform());
  return physics_detail::placeShape(scaledShape(pose.scale), pose);
}

Collider::Bounds Collider::bounds() const { return physics_detail::boundsOf(worldShape()); }

// Looks only on the collider's own object, not its parents, and passes over inactive or disabled
// bodies.
Rigidbody* Collider::attachedRigidbody() const {
  for (Rigidbody* rb : gameObject().getComponents<Rigidbody>())
    if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// --- the shapes ------------------------------------------------------------------

ENGINE_REFLECT(BoxCollider) { r.field("size", &BoxCollider::size); }

ColliderShape BoxCollider::scaledShape(const Vec3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center * scale;
  // The centre keeps the sign of the scale, so it mirrors with the object, but extents must not be
  // negative: size 2 at scale -3 gives a half extent of 3.
  s.halfExtents = glm::abs(size * scale) * 0.5f;
  return s;
}

ENGINE_REFLECT(SphereCollider) { r.field("radius", &SphereCollider::radius); }

ColliderShape SphereCollider::scaledShape(const Vec3& scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center * scale;
  // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale (1,
  // -2, 0.5) gives 1.
  s.radius = std::abs(radius) * std::max(largestOf(scale.x, scale.y), std::abs(scale.z));
  return s;
}

ENGINE_REFLECT(CapsuleCollider) {
  r.field("radius", &CapsuleCollider::radius);
  r.field("height", &CapsuleCollider::height);
  r.field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::scaledShape(const Vec3& scale) const {
  int axis = direction;
  if (axis < 0 || axis > 2) {
    log::warningOnce("capsule-direction", "CapsuleCollider on \"", name(), "\": direction ", direction,
                     " is not 0 (x), 1 (y) or 2 (z); using 1");
    // Only the local copy is corrected, which keeps the indexing below in range; the stored
    // direction stays as set.
    axis = 1;
  }
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.axis = axis;
  s.center = center * scale;
  // The two axes across the capsule: for axis 1 these are 2 and 0. The larger scale wins, so the
  // cross-section stays round.
  s.radius = std::abs(radius) * largestOf(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // The height includes both round caps: height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5. A
  // height below the diameter gives 0, which makes the capsule a sphere.
  s.halfLength = std::max(0.0f, std::abs(height * scale[axis]) * 0.5f - s.radius);
  return s;
}

// --- Rigidbody ------------------------------------------------------------------

ENGINE_REFLECT(Rigidbody) {
  r.field("mass", &Rigidbody::mass);
  r.field("useGravity", &Rigidbody::useGravity);
  r.field("isKinematic", &Rigidbody::isKinematic);
}

void Rigidbody::OnEnable() { physics(*this).add(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* p = existingPhysics(*this)) p->remove(*this);
}

void Rigidbody::OnDestroy() {
  if (PhysicsWorld* p = existingPhysics(*this)) p->remove(*this);
}

// Zero when the world has no physics service; asking does not make one.
Vec3 Rigidbody::velocity() const {
  PhysicsWorld* p = existingPhysics(*this);
  return p ? p->velocity(*this) : Vec3(0);
}

// Without a service the value is dropped, not kept for later, and the same goes for addForce.
void Rigidbody::setVelocity(const Vec3& v) {
  if (PhysicsWorld* p = existingPhysics(*this)) p->setVelocity(*this, v);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (PhysicsWorld* p = existingPhysics(*this)) p->addForce(*this, force, mode);
}

}  // namespace engine
