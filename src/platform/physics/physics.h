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
//
// Rays see every collider at its object's pose of the moment they are cast,
// even when code moved the object since the last step: each ray first looks
// for moved objects (about 30 ns per collider) and updates those that moved.
//
// Kinematic bodies (and colliders under a body) moved every frame cost the
// same each however tightly they crowd: they never pair with one another
// or with fixed colliders, so only dynamic bodies and triggers look them
// up. A world with neither skips Bullet's step altogether.
//
// Who reports to whom, after each step, to every component of both objects
// (while the object is active, disabled components included):
//   collisions: a dynamic Rigidbody against any solid collider;
//   triggers:   a trigger against a solid collider, when one of the two
//               objects (or one of their parents) has a Rigidbody, kinematic
//               counting. Two objects with no Rigidbody never report.
// A collider that leaves the world (disabled, or its object deactivated)
// ends its contacts with an Exit at the next step; a destroyed one ends
// them silently.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace engine {

class Rigidbody;

// Layer masks: bit n stands for GameObject::layer() n (0..31).
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << 2);  // layer 2: "Ignore Raycast"
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The solid a collider stands for: a box, a sphere or a capsule, placed by
// `center` and `rotation`.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 center{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere, capsule
  float halfLength = 0;    // capsule: from the centre to each cap's centre
  int axis = 1;            // capsule: its axis in `rotation`'s frame, 0 x, 1 y, 2 z
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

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
  // The solid in world space at the object's current pose, its lossy scale
  // applied (spheres and capsule radii take the largest scale that applies).
  ColliderShape worldShape() const;
  // The solid in the object's frame, for an object of lossy scale `scale`.
  virtual ColliderShape scaledShape(const Vec3& scale) const = 0;

  // The enabled Rigidbody of this object, or null.
  Rigidbody* attachedRigidbody() const;

  // Engine internal: the service's handle for this collider.
  void* physicsHandle = nullptr;
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider, Collider)
  Vec3 size{1, 1, 1};  // full extents, local space (scaled by the object's scale)
  ColliderShape scaledShape(const Vec3& scale) const override;
};

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider, Collider)
  float radius = 0.5f;
  ColliderShape scaledShape(const Vec3& scale) const override;
};

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider, Collider)
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  ColliderShape scaledShape(const Vec3& scale) const override;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// The colliders of its own object become this body's shape (children's
// colliders stay separate, following their objects). Mass sits at the
// object's origin. A body's velocity and forces need it enabled; while it is
// disabled they read zero and are ignored.
class Rigidbody : public Component {
  ENGINE_COMPONENT(Rigidbody, Component)
  float mass = 1;  // kilograms; values below 0.001 are taken as 0.001
  bool useGravity = true;
  // Moved by its transform (navigation, animation), not by forces; still
  // pushes dynamic bodies and reports contacts.
  bool isKinematic = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Vec3 velocity() const;  // units per second
  void setVelocity(const Vec3& v);
  // Force: newtons over the next step; Acceleration: units/s² over the next
  // step; Impulse: newton-seconds now; VelocityChange: units/s now.
  // Ignored by kinematic bodies.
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

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // pointing from the other body toward this one
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint> contacts;
};

// The physics of one world: made on first use (World::service<PhysicsWorld>()),
// steps Bullet in the FixedStep phase. Owns every Bullet object; colliders and
// bodies hold handles into it.
class PhysicsWorld : public WorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The first non-trigger collider the ray meets within `maxDistance`
  // (infinity allowed) whose object's layer is in `layerMask`. A collider
  // the ray starts inside is not hit.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask);

  Vec3 gravity() const;  // units/s², (0, -9.81, 0) by default
  void setGravity(const Vec3& g);

  // Moves every collider to its object's current pose; rays and steps do it
  // themselves, cheaply when little moved.
  void syncTransforms();

  // --- engine internal, called by the components ---
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  Vec3 velocity(const Rigidbody& body) const;
  void setVelocity(Rigidbody& body, const Vec3& v);
  void addForce(Rigidbody& body, const Vec3& force, ForceMode mode);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

namespace Physics {
// The first non-trigger collider the ray meets within `maxDistance`, in the
// current world (see PhysicsWorld::raycast). `direction` need not be unit length.
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kDefaultRaycastLayers);
std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kDefaultRaycastLayers);
Vec3 gravity();
void setGravity(const Vec3& g);
void syncTransforms();
}  // namespace Physics

}  // namespace engine
