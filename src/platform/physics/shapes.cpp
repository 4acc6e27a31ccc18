// Collider shapes: placing them in the world and turning them into Bullet
// shapes.

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.h"
#include "platform/scene/transform.h"

namespace engine::physics_detail {

namespace {

// Bullet misbehaves on shapes without volume; thinner ones are thickened.
constexpr float kMinHalfSize = 1e-3f;
// Bullet's usual margin, kept inside the box; small boxes get a smaller one.
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btCollisionShape> makeBox(const Vec3& halfExtents) {
  // Raised per axis, so a flat box of half extents (1, 0, 1) becomes (1, 0.001, 1) and keeps its
  // other sizes.
  const Vec3 h = glm::max(halfExtents, Vec3(kMinHalfSize));
  auto box = std::make_unique<btBoxShape>(toBt(h));
  // At most a quarter of the thinnest half size: 0.1 gives 0.025, and from 0.16 up the full 0.04
  // applies.
  box->setMargin(std::min(kBoxMargin, 0.25f * std::min({h.x, h.y, h.z})));
  return box;
}

std::unique_ptr<btCollisionShape> makeCapsule(int axis, float radius, float halfLength) {
  // Bullet's capsule height runs between the two cap centres, without the caps.
  const float height = 2 * halfLength;
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, height);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, height);
    default: return std::make_unique<btCapsuleShape>(radius, height);
  }
}

}  // namespace

// Without a parent, local values are already world values.
Pose poseOf(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  return {t.position(), t.rotation(), t.lossyScale()};
}

// A pair needs both masks to agree, so any change here must be made on both groups' rows. An
// unknown group meets nothing.
int maskOf(int group) {
  switch (group) {
    case kFixedSolid: return kDynamicSolid | kMovingTrigger;
    case kMovingSolid: return kDynamicSolid | kFixedTrigger | kMovingTrigger;
    case kDynamicSolid: return kSolids | kFixedTrigger | kMovingTrigger;
    case kFixedTrigger: return kMovingSolid | kDynamicSolid;
    case kMovingTrigger: return kSolids;
    default: return 0;
  }
}

// Without a compound the index is ignored; with one, `parts` must keep the order of the compound's
// children.
Part* Body::partAt(int childIndex) const {
  if (!compound) return parts.empty() ? nullptr : parts.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return nullptr;
  return parts[static_cast<std::size_t>(childIndex)];
}

// The pose's scale is not applied, so `local` must already have it in its centre and sizes.
ColliderShape placeShape(const ColliderShape& local, const Pose& pose) {
  ColliderShape s = local;
  s.center = pose.position + pose.rotation * local.center;
  s.rotation = pose.rotation * local.rotation;
  return s;
}

Collider::Bounds boundsOf(const ColliderShape& s) {
  Vec3 extent(s.radius);
  if (s.kind == ColliderShape::Kind::Box) {
    // Each world axis sums the absolute reach of the three box axes: a unit half-extent cube
    // turned 45° about z reaches about 1.414 along x.
    const glm::mat3 r = glm::mat3_cast(s.rotation);
    for (int i = 0; i < 3; ++i)
      extent[i] = std::abs(r[0][i]) * s.halfExtents.x + std::abs(r[1][i]) * s.halfExtents.y +
                  std::abs(r[2][i]) * s.halfExtents.z;
  } else if (s.kind == ColliderShape::Kind::Capsule) {
    // The caps' radius is already in `extent`; this adds the reach of the turned core segment.
    Vec3 local(0);
    local[s.axis] = s.halfLength;
    extent += glm::abs(s.rotation * local);
  }
  return {s.center - extent, s.center + extent};
}

// Only kind, sizes and capsule axis are used; centre and rotation are left to the caller.
std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& local) {
  switch (local.kind) {
    case ColliderShape::Kind::Box: return makeBox(local.halfExtents);
    case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(local.radius, kMinHalfSize));
    case ColliderShape::Kind::Capsule:
      return makeCapsule(local.axis, std::max(local.radius, kMinHalfSize), local.halfLength);
  }
  return makeBox(local.halfExtents);
}

}  // namespace engine::physics_detail
