#pragma once
// Physics on Bullet: colliders, rigid bodies, rays, trigger volumes and
// collision contacts. Distances in scene units, the step is the world's
// fixed step (Clock::fixedDeltaTime). Bullet itself appears only in this
// folder's .cpp files.
//
// A collider follows its object's transform: static colliders (no
// Rigidbody, or a kinematic one) are moved to their object's pose before
// each step; a dynamic Rigidbody moves its object after each step.
// Disabling a collider (or its object) takes it out of the world.
// Trigger colliders never block rays (they sit in their own group).

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

class Rigidbody;

// Layer masks: bit n stands for GameObject::layer() n.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << 2);  // layer 2: "Ignore Raycast"
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Collider : public Component {
  ENGINE_COMPONENT(Collider, Component)
  bool isTrigger = false;
  Vec3 center{0, 0, 0};  // in the object's local space

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Bounding box in world space, of the current pose.
  struct Bounds {
    Vec3 min, max;
  };
  Bounds bounds() const;

  Rigidbody* attachedRigidbody() const;

  // Engine internal: the service's handle for this collider.
  void* physicsHandle = nullptr;
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider, Collider)
  Vec3 size{1, 1, 1};  // full extents, local space (scaled by the object's scale)
};

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider, Collider)
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider, Collider)
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody, Component)
  float mass = 1;
  bool useGravity = true;
  // Moved by its transform (navigation, animation), not by forces; still
  // pushes dynamic bodies and reports contacts.
  bool isKinematic = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  void* physicsHandle = nullptr;  // engine internal
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Transform& transform() const { return collider->transform(); }
  GameObject& gameObject() const { return collider->gameObject(); }
};

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // pointing from the other body toward this one
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint> contacts;
};

namespace Physics {
// The first non-trigger collider the ray meets within `maxDistance`.
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kDefaultRaycastLayers);
std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kDefaultRaycastLayers);
Vec3 gravity();
void setGravity(const Vec3& g);
}  // namespace Physics

}  // namespace engine
