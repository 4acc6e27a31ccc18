#pragma once
// The insides of PhysicsWorld, shared by this folder's .cpp files only.
//
// Every enabled collider is a Part. A Part lives on a Body, one Bullet
// collision object: a lone collider has a Body of its own; the solid
// colliders of an object with a Rigidbody are the children of that body's
// compound shape. Triggers always have a Body of their own.
//
// The service owns Parts and Bodies; Collider::physicsHandle points at the
// Part, Rigidbody::physicsHandle at the Body.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/split_broadphase.h"

namespace engine {

class Transform;

namespace physics_detail {

// A transform's world pose, as the colliders use it.
struct Pose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  friend bool operator==(const Pose&, const Pose&) = default;
};
Pose poseOf(const Transform& t);

// Collision filter groups. The masks (maskOf) decide which pairs can be,
// which is also who reports to whom (see physics.h). Rays take the solids
// only. Moving solids pair with dynamic bodies and triggers only, which
// lets SplitBroadphase keep them out of pair finding.
enum Group : int {
  kFixedSolid = 1 << 0,     // a collider with no Rigidbody on it or above it
  kMovingSolid = 1 << 1,    // kinematic body, or a collider under a Rigidbody
  kDynamicSolid = 1 << 2,   // dynamic body
  kFixedTrigger = 1 << 3,
  kMovingTrigger = 1 << 4,  // a trigger with a Rigidbody on it or above it
};
inline constexpr int kSolids = kFixedSolid | kMovingSolid | kDynamicSolid;
int maskOf(int group);

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The shape in world space of a collider whose object is at `pose`.
ColliderShape placeShape(const ColliderShape& local, const Pose& pose);
// The box, along the world's axes, that holds `shape` (in world space).
Collider::Bounds boundsOf(const ColliderShape& shape);
// A Bullet shape for `local` (its placement left out).
std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& local);

struct Body;

struct Part {
  std::uint64_t id = 0;  // in order of registration: pair keys, event order
  std::size_t slot = 0;  // index in Impl::parts
  Collider* collider = nullptr;
  Body* body = nullptr;
  int childIndex = -1;   // in the body's compound, -1 on a lone body
  bool trigger = false;
  ColliderShape local;   // in the object's frame, scaled
  ColliderShape world;   // at the last sync; what rays test against
  std::unique_ptr<btCollisionShape> shape;
};

struct Body {
  GameObject* owner = nullptr;      // the object whose pose the body follows
  std::size_t slot = 0;             // index in Impl::bodies
  Rigidbody* rigidbody = nullptr;   // null for a lone collider
  int group = kFixedSolid;
  std::vector<Part*> parts;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `rigidbody`
  std::unique_ptr<btCompoundShape> compound;  // rigid bodies only
  Pose pose;                        // of `owner`, at the last sync or write-back
  // Transform::lastChange() when `pose` was last compared with the object:
  // an object at the top of its scene not changed since is still there.
  std::uint64_t syncedAt = 0;
  bool syncedAtTop = false;         // the object was at the top of its scene then
  // The Rigidbody's fields the body was built with, to notice changes.
  float mass = 0;
  bool kinematic = false;
  bool useGravity = true;
  // A kinematic body or lone collider moved by code while Bullet did not
  // step: its broadphase bounds followed at once (rays test the parts' own
  // world shapes), its Bullet object does when Bullet next steps. Set while
  // the body is in Impl::behindInBullet.
  bool behindInBullet = false;
  btBroadphaseProxy* proxy = nullptr;  // while in the Bullet world
  // Kinematic bodies: the pose at the last step, and how fast code moved
  // the body over that step.
  Vec3 stepPosition{0};
  Quat stepRotation{1, 0, 0, 0};
  Vec3 kinematicVelocity{0};

  btRigidBody* rigid() const { return rigidbody ? static_cast<btRigidBody*>(object.get()) : nullptr; }
  bool dynamic() const { return rigidbody && !kinematic; }
  Part* partAt(int childIndex) const;
};

// A pair of colliders in touch, as seen from `a`: for triggers `a` is the
// trigger; for collisions normals point from `b` toward `a`.
struct Touch {
  Ref<Collider> a, b;
  bool trigger = false;
  std::vector<ContactPoint> contacts;
};
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

enum class Phase { Enter, Stay, Exit };
struct ContactEvent {
  Phase phase;
  Touch touch;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  explicit Impl(World& world);
  ~Impl();

  World& world;
  World::HookId hook = 0;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  physics_detail::SplitBroadphase broadphase{physics_detail::kMovingSolid};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<std::unique_ptr<physics_detail::Part>> parts;
  std::vector<std::unique_ptr<physics_detail::Body>> bodies;
  std::uint64_t nextPartId = 1;

  std::map<physics_detail::PairKey, physics_detail::Touch> touching;  // as of the last step
  std::uint64_t syncedAt = 0;       // Transform::lastChange() at the last sync
  bool bodiesChanged = true;        // a collider or body came or went since the last sync
  std::vector<physics_detail::ContactEvent> pendingExits;            // of colliders that left
  std::vector<physics_detail::Body*> behindInBullet;                // Body::behindInBullet, in the order they fell behind

  // --- registration (physics_world.cpp) ---
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addRigidbody(Rigidbody& rb);
  void removeRigidbody(Rigidbody& rb);
  void placePart(physics_detail::Part& part);
  void detachPart(physics_detail::Part& part);
  void replaceLonePartsUnder(GameObject& object);
  physics_detail::Body& newBody(GameObject& owner, Rigidbody* rigidbody);
  void destroyBody(physics_detail::Body& body);
  void buildBody(physics_detail::Body& body);
  void buildLoneObject(physics_detail::Body& body);
  void buildRigidBody(physics_detail::Body& body, const btVector3& linear, const btVector3& angular);
  void enterWorld(physics_detail::Body& body);
  void leaveWorld(physics_detail::Body& body);

  // --- poses and the step (physics_world.cpp) ---
  // Who brings the broadphase bounds of moved objects up to date: the sync
  // itself, or Bullet's step right after it (it does so for awake objects).
  enum class Bounds { Now, AtStep };
  // With no transform changed and no collider or body come or gone since
  // the last sync, only the shapes and settings are compared (code may have
  // resized a collider): a ray after a step costs no pose work.
  void sync(Bounds bounds = Bounds::Now);
  void syncBody(physics_detail::Body& body, std::vector<Collider*>& retyped, Bounds bounds, bool posesMayHaveChanged);
  bool rigidbodySettingsChanged(const physics_detail::Body& body) const;
  void moveBody(physics_detail::Body& body, const physics_detail::Pose& pose, Bounds bounds);
  bool refreshBounds(physics_detail::Body& body);
  void placeInBullet(physics_detail::Body& body);
  void catchUpBullet();
  void step();
  void trackKinematicVelocities(btScalar dt);
  void writeBack();

  // --- contacts (contacts.cpp) ---
  std::vector<physics_detail::ContactEvent> collectEvents();
  void forgetPairsOf(const physics_detail::Part& part);
  static void deliver(const std::vector<physics_detail::ContactEvent>& events);

  // --- rays (raycast.cpp) ---
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask);
};

}  // namespace engine
