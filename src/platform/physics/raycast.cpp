// Rays: Bullet's broadphase finds the bodies whose bounds the ray crosses;
// each of their colliders is then met exactly, in closed form. (Bullet's own
// ray tests step along the ray in single precision: on a ray a million
// units long, as an endless ray is, they miss by centimetres, and they round
// box edges by the collision margin.)

#include <cmath>

#include "platform/log/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/game_object.h"

namespace engine {

using namespace physics_detail;

namespace {

// The length of an endless ray, in scene units.
constexpr float kLongRay = 1e6f;
// How much further than asked the broadphase looks, so that a collider
// exactly at the ray's end is not lost to a bounds test that excludes it.
constexpr float kReachSlack = 0.01f;

struct ShapeHit {
  float distance;
  Vec3 normal;
};

Vec3 unitAxis(int axis) {
  Vec3 v(0);
  v[axis] = 1;
  return v;
}

// Where the ray `origin + t * dir` (dir unit length) first enters the solid,
// for t >= 0; nothing when it starts inside or passes by.
std::optional<ShapeHit> hitBox(const ColliderShape& s, const Vec3& origin, const Vec3& dir) {
  const Quat toLocal = glm::conjugate(s.rotation);
  const Vec3 o = toLocal * (origin - s.center);
  const Vec3 d = toLocal * dir;
  float entry = -kInfinity, exit = kInfinity;
  Vec3 entryNormal(0);
  for (int i = 0; i < 3; ++i) {
    const float h = s.halfExtents[i];
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > h) return std::nullopt;  // parallel to the slab, outside it
      continue;
    }
    const float tNear = (d[i] > 0 ? -h - o[i] : h - o[i]) / d[i];
    const float tFar = (d[i] > 0 ? h - o[i] : -h - o[i]) / d[i];
    if (tNear > entry) {
      entry = tNear;
      entryNormal = unitAxis(i) * (d[i] > 0 ? -1.0f : 1.0f);
    }
    exit = std::min(exit, tFar);
    if (entry > exit) return std::nullopt;
  }
  if (entry < 0) return std::nullopt;  // behind, or starting inside
  return ShapeHit{entry, s.rotation * entryNormal};
}

std::optional<ShapeHit> hitSphereAt(const Vec3& center, float radius, const Vec3& origin, const Vec3& dir) {
  const Vec3 m = origin - center;
  if (glm::dot(m, m) < radius * radius) return std::nullopt;  // inside
  const float along = glm::dot(m, dir);
  if (along > 0) return std::nullopt;  // moving away
  // The distance of closest approach, squared, from the perpendicular part
  // of `m`: stable for far origins, unlike b² - c.
  const Vec3 perpendicular = m - along * dir;
  const float h2 = radius * radius - glm::dot(perpendicular, perpendicular);
  if (h2 < 0) return std::nullopt;
  const float t = std::max(0.0f, -along - std::sqrt(h2));
  return ShapeHit{t, glm::normalize(origin + dir * t - center)};
}

std::optional<ShapeHit> closer(std::optional<ShapeHit> a, std::optional<ShapeHit> b) {
  if (!a) return b;
  if (!b) return a;
  return a->distance <= b->distance ? a : b;
}

// A capsule is a cylinder between two spheres: from outside, the ray's first
// entry into the union is the first entry into one of the three.
std::optional<ShapeHit> hitCapsule(const ColliderShape& s, const Vec3& origin, const Vec3& dir) {
  const Vec3 axis = s.rotation * unitAxis(s.axis);
  const Vec3 a = s.center - axis * s.halfLength;
  const Vec3 b = s.center + axis * s.halfLength;
  const float r = s.radius;
  const Vec3 ao = origin - a;
  const float len = 2 * s.halfLength;
  const float alongAxis = glm::clamp(glm::dot(ao, axis), 0.0f, len);
  const Vec3 fromAxis = ao - axis * alongAxis;
  if (glm::dot(fromAxis, fromAxis) < r * r) return std::nullopt;  // inside

  std::optional<ShapeHit> best = closer(hitSphereAt(a, r, origin, dir), hitSphereAt(b, r, origin, dir));
  // The side: solve |(o + t d - a) minus its axial part|² = r² for the entry.
  const Vec3 dPerp = dir - axis * glm::dot(dir, axis);
  const Vec3 oPerp = ao - axis * glm::dot(ao, axis);
  const float qa = glm::dot(dPerp, dPerp);
  if (len > 0 && qa > 1e-12f) {
    const float qb = glm::dot(oPerp, dPerp);
    const float disc = qb * qb - qa * (glm::dot(oPerp, oPerp) - r * r);
    if (disc >= 0) {
      const float t = (-qb - std::sqrt(disc)) / qa;
      const float y = glm::dot(ao + dir * t, axis);
      if (t >= 0 && y >= 0 && y <= len) {
        const Vec3 p = origin + dir * t;
        best = closer(best, ShapeHit{t, glm::normalize(p - (a + axis * y))});
      }
    }
  }
  return best;
}

std::optional<ShapeHit> hitShape(const ColliderShape& s, const Vec3& origin, const Vec3& dir) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: return hitBox(s, origin, dir);
    case ColliderShape::Kind::Sphere: return hitSphereAt(s.center, s.radius, origin, dir);
    case ColliderShape::Kind::Capsule: return hitCapsule(s, origin, dir);
  }
  return std::nullopt;
}

bool inMask(const GameObject& object, std::uint32_t layerMask) {
  const int layer = object.layer();
  return layer >= 0 && layer < 32 && (layerMask >> layer) & 1u;
}

// Called by the broadphase for every body whose bounds the ray crosses.
class RayTester : public btBroadphaseRayCallback {
 public:
  RayTester(const Vec3& origin, const Vec3& dir, float maxDistance, std::uint32_t layerMask)
      : origin_(origin), dir_(dir), maxDistance_(maxDistance), layerMask_(layerMask) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = std::min(maxDistance, kLongRay) + kReachSlack;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!(proxy->m_collisionFilterGroup & kSolids)) return true;  // triggers never block
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    for (Part* part : static_cast<const Body*>(object->getUserPointer())->parts) test(*part);
    return true;
  }

  std::optional<RaycastHit> hit() const { return best_; }

 private:
  void test(Part& part) {
    if (part.trigger || !inMask(part.collider->gameObject(), layerMask_)) return;
    const std::optional<ShapeHit> h = hitShape(part.world, origin_, dir_);
    if (!h || h->distance > maxDistance_ || (best_ && h->distance >= best_->distance)) return;
    best_ = RaycastHit{part.collider, origin_ + dir_ * h->distance, h->normal, h->distance};
  }

  Vec3 origin_, dir_;
  float maxDistance_;
  std::uint32_t layerMask_;
  std::optional<RaycastHit> best_;
};

std::optional<Vec3> unitDirection(const Vec3& direction) {
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) {
    log::warningOnce("ray-direction", "raycast with direction (", direction.x, ", ", direction.y, ", ",
                     direction.z, "): a ray needs a finite, non-zero direction; no hit");
    return std::nullopt;
  }
  return direction / length;
}

PhysicsWorld* currentPhysics() { return World::currentServiceFor<PhysicsWorld>("physics"); }

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  if (!(maxDistance >= 0)) return std::nullopt;  // negative or NaN: nothing is that near
  const std::optional<Vec3> dir = unitDirection(ray.direction);
  if (!dir) return std::nullopt;
  sync();
  RayTester tester(ray.origin, *dir, maxDistance, layerMask);
  broadphase.rayTest(toBt(ray.origin), toBt(ray.origin + *dir * tester.m_lambda_max), tester);
  return tester.hit();
}

namespace Physics {

std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  PhysicsWorld* physics = currentPhysics();
  return physics ? physics->raycast(ray, maxDistance, layerMask) : std::nullopt;
}

std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  std::uint32_t layerMask) {
  return raycast(Ray{origin, direction}, maxDistance, layerMask);
}

Vec3 gravity() {
  PhysicsWorld* physics = currentPhysics();
  return physics ? physics->gravity() : Vec3(0, -9.81f, 0);
}

void setGravity(const Vec3& g) {
  if (PhysicsWorld* physics = currentPhysics()) physics->setGravity(g);
}

void syncTransforms() {
  if (PhysicsWorld* physics = currentPhysics()) physics->syncTransforms();
}

}  // namespace Physics

}  // namespace engine
