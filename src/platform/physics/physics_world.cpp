// The physics service: who is in the Bullet world, where, and the fixed step.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/log/log.h"
#include "platform/physics/physics_internal.h"
#include "platform/scene/game_object.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kMinMass = 1e-3f;  // kilograms

Part* partOf(const Collider& c) { return static_cast<Part*>(c.physicsHandle); }
Body* bodyOf(const Rigidbody& rb) { return static_cast<Body*>(rb.physicsHandle); }

btRigidBody* dynamicBodyOf(const Rigidbody& rb) {
  Body* body = bodyOf(rb);
  return body && body->dynamic() ? body->rigid() : nullptr;
}

// The Rigidbody of `object` that is in the world, if any.
Rigidbody* bodyOn(const GameObject& object) {
  for (Rigidbody* rb : object.getComponents<Rigidbody>())
    if (rb->physicsHandle) return rb;
  return nullptr;
}

bool movesWithABody(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (bodyOn(*o)) return true;
  return false;
}

int loneGroup(const Part& part) {
  const bool moving = movesWithABody(part.collider->gameObject());
  if (part.trigger) return moving ? kMovingTrigger : kFixedTrigger;
  return moving ? kMovingSolid : kFixedSolid;
}

float massOf(const Rigidbody& rb) {
  if (rb.mass < kMinMass)
    log::warningOnce("rigidbody-mass-" + rb.name(), "Rigidbody on \"", rb.name(), "\": mass ", rb.mass, " is below ", kMinMass,
                     "; using ", kMinMass);
  return std::max(rb.mass, kMinMass);
}

// v - v is 0 for a finite v and not a number for the others, so one sum
// of them tells, without a branch per value.
bool isFinite(const Pose& p) {
  const auto zero = [](const auto& v) { return (v.x - v.x) + (v.y - v.y) + (v.z - v.z); };
  return zero(p.position) + zero(p.scale) + zero(p.rotation) + (p.rotation.w - p.rotation.w) == 0;
}

// Whether Bullet can take `pose` (its trees do not survive a value that is
// not a number); says why not, once per object.
bool usable(const Pose& pose, const GameObject& object) {
  if (isFinite(pose)) return true;
  log::warningOnce("physics-nan-" + object.name(), "\"", object.name(),
                   "\" has a position, rotation or scale that is not a number; its colliders stay where they were");
  return false;
}

// The object's pose, or `fallback` when Bullet cannot take it.
Pose usablePose(const GameObject& object, const Pose& fallback) {
  const Pose pose = poseOf(object.transform());
  return usable(pose, object) ? pose : fallback;
}

// Poses and shapes are compared bit for bit (a value that is not a number
// then equals itself), a word at a time: they often come fresh from a call,
// and a wider read would wait for the call's narrower writes to land.
template <class T> bool sameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(std::uint32_t) == 0);
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t at = 0; at < sizeof(T); at += sizeof(std::uint32_t)) {
    std::uint32_t u, v;
    std::memcpy(&u, x + at, sizeof u);
    std::memcpy(&v, y + at, sizeof v);
    if (u != v) return false;
  }
  return true;
}
static_assert(sizeof(Pose) == 10 * sizeof(float), "no padding in a Pose");
static_assert(sizeof(ColliderShape) == 14 * sizeof(float), "no padding in a ColliderShape");

// Whether the transform still holds `pose`; an object at the top of its
// scene is read as it stands, without making a Pose.
bool stillAt(const Transform& t, const Pose& pose) {
  if (t.parent()) return sameBits(poseOf(t), pose);
  return sameBits(t.localPosition(), pose.position) && sameBits(t.localRotation(), pose.rotation) &&
         sameBits(t.localScale(), pose.scale);
}

// The body's object's pose, if code moved it since the last sync to a pose
// Bullet can take. An object at the top of its scene, as it was then, whose
// transform has not changed since, is not looked at.
std::optional<Pose> newPoseOf(const Body& body) {
  const Transform& t = body.owner->transform();
  if (!t.parent() && body.syncedAtTop && t.changedAt() <= body.syncedAt) return std::nullopt;
  if (stillAt(t, body.pose)) return std::nullopt;
  const Pose pose = poseOf(t);
  if (!usable(pose, *body.owner)) return std::nullopt;
  return pose;
}

btTransform toBtTransform(const Vec3& position, const Quat& rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

// The parts' shapes in their places in the object's frame; a part's child
// index is its index in `parts`.
std::unique_ptr<btCompoundShape> compoundOf(const std::vector<Part*>& parts) {
  // Few children each: Bullet's tree over them would cost more than it saves.
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Part& part = *parts[i];
    compound->addChildShape(toBtTransform(part.local.center, part.local.rotation), part.shape.get());
    part.childIndex = static_cast<int>(i);
  }
  return compound;
}

// Removes the element at `slot` by moving the last one into its place.
template <class T> void eraseSlot(std::vector<std::unique_ptr<T>>& v, std::size_t slot) {
  std::swap(v[slot], v.back());
  v[slot]->slot = slot;
  v.pop_back();
}

}  // namespace

// --- the service --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  impl_->hook = world.addHook(FrameHook::PhysicsStep, [this] { impl_->step(); });
}

PhysicsWorld::~PhysicsWorld() { impl_->world.removeHook(impl_->hook); }

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  return impl_->raycast(ray, maxDistance, layerMask);
}

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->dynamics.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
  impl_->dynamics.setGravity(toBt(g));
  for (auto& body : impl_->bodies)
    if (body->dynamic()) body->rigid()->activate(true);
}

void PhysicsWorld::syncTransforms() { impl_->sync(); }

void PhysicsWorld::add(Collider& collider) { impl_->addCollider(collider); }
void PhysicsWorld::remove(Collider& collider) { impl_->removeCollider(collider); }
void PhysicsWorld::add(Rigidbody& body) { impl_->addRigidbody(body); }
void PhysicsWorld::remove(Rigidbody& body) { impl_->removeRigidbody(body); }

Vec3 PhysicsWorld::velocity(const Rigidbody& rb) const {
  Body* body = bodyOf(rb);
  if (body && body->kinematic) return body->kinematicVelocity;
  btRigidBody* r = body ? body->rigid() : nullptr;
  return r ? fromBt(r->getLinearVelocity()) : Vec3(0);
}

void PhysicsWorld::setVelocity(Rigidbody& rb, const Vec3& v) {
  if (btRigidBody* r = dynamicBodyOf(rb)) {
    r->setLinearVelocity(toBt(v));
    r->activate(true);
  }
}

void PhysicsWorld::addForce(Rigidbody& rb, const Vec3& force, ForceMode mode) {
  btRigidBody* r = dynamicBodyOf(rb);
  if (!r) return;
  const btVector3 f = toBt(force);
  switch (mode) {
    case ForceMode::Force: r->applyCentralForce(f); break;
    case ForceMode::Acceleration: r->applyCentralForce(f * bodyOf(rb)->mass); break;
    case ForceMode::Impulse: r->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: r->setLinearVelocity(r->getLinearVelocity() + f); break;
  }
  r->activate(true);
}

// --- registration ------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  dynamics.setGravity(btVector3(0, -9.81f, 0));
  // Fixed colliders sleep and are moved by hand (moveBody), so Bullet need
  // not refresh the bounds of every box at every step.
  dynamics.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // Every scene object is gone before the services; this only guards
  // against a collider outliving its world.
  for (auto& body : bodies) {
    leaveWorld(*body);
    if (body->rigidbody) body->rigidbody->physicsHandle = nullptr;
  }
  for (auto& part : parts) part->collider->physicsHandle = nullptr;
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
  bodiesChanged = true;
  if (c.physicsHandle) return;
  auto owned = std::make_unique<Part>();
  Part& part = *owned;
  part.id = nextPartId++;
  part.collider = &c;
  part.trigger = c.isTrigger;
  part.slot = parts.size();
  parts.push_back(std::move(owned));
  c.physicsHandle = &part;
  placePart(part);
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  bodiesChanged = true;
  Part* part = partOf(c);
  if (!part) return;
  forgetPairsOf(*part);
  detachPart(*part);
  c.physicsHandle = nullptr;
  eraseSlot(parts, part->slot);
}

void PhysicsWorld::Impl::addRigidbody(Rigidbody& rb) {
  bodiesChanged = true;
  if (rb.physicsHandle) return;
  GameObject& object = rb.gameObject();
  if (bodyOn(object)) {
    log::warning("\"", object.name(), "\" has two enabled Rigidbody components; only the first one acts");
    return;
  }
  Body& body = newBody(object, &rb);
  rb.physicsHandle = &body;
  for (Collider* c : object.getComponents<Collider>()) {
    Part* part = partOf(*c);
    if (!part || part->trigger) continue;
    detachPart(*part);
    part->body = &body;
    body.parts.push_back(part);
  }
  buildBody(body);
  replaceLonePartsUnder(object);
}

void PhysicsWorld::Impl::removeRigidbody(Rigidbody& rb) {
  bodiesChanged = true;
  Body* body = bodyOf(rb);
  if (!body) return;
  rb.physicsHandle = nullptr;
  GameObject& object = *body->owner;
  std::vector<Part*> loose = std::move(body->parts);
  body->parts.clear();
  destroyBody(*body);
  for (Part* part : loose) {
    part->body = nullptr;
    placePart(*part);
  }
  replaceLonePartsUnder(object);
}

// A solid collider joins its object's body; anything else gets a body of its own.
void PhysicsWorld::Impl::placePart(Part& part) {
  GameObject& object = part.collider->gameObject();
  Rigidbody* rb = part.trigger ? nullptr : bodyOn(object);
  Body& body = rb ? *bodyOf(*rb) : newBody(object, nullptr);
  part.body = &body;
  body.parts.push_back(&part);
  buildBody(body);
}

void PhysicsWorld::Impl::detachPart(Part& part) {
  Body& body = *part.body;
  std::erase(body.parts, &part);
  part.body = nullptr;
  part.childIndex = -1;
  if (body.rigidbody) buildBody(body);
  else destroyBody(body);
}

// A Rigidbody came or went: the lone colliders on its object and below it
// change group (they now move with a body, or no longer do).
void PhysicsWorld::Impl::replaceLonePartsUnder(GameObject& object) {
  for (Collider* c : object.getComponentsInChildren<Collider>(true)) {
    Part* part = partOf(*c);
    if (part && !part->body->rigidbody && part->body->group != loneGroup(*part)) buildBody(*part->body);
  }
}

physics_detail::Body& PhysicsWorld::Impl::newBody(GameObject& owner, Rigidbody* rigidbody) {
  auto owned = std::make_unique<Body>();
  owned->owner = &owner;
  owned->rigidbody = rigidbody;
  owned->slot = bodies.size();
  Body& body = *owned;
  bodies.push_back(std::move(owned));
  return body;
}

void PhysicsWorld::Impl::destroyBody(Body& body) {
  if (body.behindInBullet) std::erase(behindInBullet, &body);
  leaveWorld(body);
  eraseSlot(bodies, body.slot);
}

// (Re)makes the Bullet side of `body` from its parts, at its object's pose.
void PhysicsWorld::Impl::buildBody(Body& body) {
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (btRigidBody* old = body.rigid()) {
    linear = old->getLinearVelocity();
    angular = old->getAngularVelocity();
  }
  leaveWorld(body);
  body.pose = usablePose(*body.owner, body.pose);
  for (Part* part : body.parts) {
    part->local = part->collider->scaledShape(body.pose.scale);
    part->world = placeShape(part->local, body.pose);
    part->shape = makeBulletShape(part->local);
  }
  if (body.rigidbody) buildRigidBody(body, linear, angular);
  else buildLoneObject(body);
  enterWorld(body);
}

void PhysicsWorld::Impl::buildLoneObject(Body& body) {
  Part& part = *body.parts.front();
  part.childIndex = -1;
  body.group = loneGroup(part);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(part.shape.get());
  object->setWorldTransform(toBtTransform(part.world.center, part.world.rotation));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (part.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  // Fixed ones sleep, so Bullet leaves their bounds alone. Moving ones stay
  // awake: Bullet only looks at pairs with one side awake, and a trigger
  // must meet a collider moved by code.
  const bool moving = body.group & (kMovingSolid | kMovingTrigger);
  object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  body.object = std::move(object);
}

void PhysicsWorld::Impl::buildRigidBody(Body& body, const btVector3& linear, const btVector3& angular) {
  const Rigidbody& rb = *body.rigidbody;
  body.mass = massOf(rb);
  body.kinematic = rb.isKinematic;
  body.useGravity = rb.useGravity;
  body.stepPosition = body.pose.position;  // no velocity from being rebuilt
  body.stepRotation = body.pose.rotation;
  body.group = body.kinematic ? kMovingSolid : kDynamicSolid;

  auto compound = compoundOf(body.parts);
  const btScalar mass = body.kinematic ? 0 : body.mass;
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !body.parts.empty()) compound->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
  info.m_startWorldTransform = toBtTransform(body.pose.position, body.pose.rotation);
  auto rigid = std::make_unique<btRigidBody>(info);
  if (body.kinematic) {
    rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid->setLinearVelocity(linear);
    rigid->setAngularVelocity(angular);
  }
  if (!body.useGravity) {
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid->setGravity(btVector3(0, 0, 0));
  }
  body.compound = std::move(compound);
  body.object = std::move(rigid);
}

void PhysicsWorld::Impl::enterWorld(Body& body) {
  body.object->setUserPointer(&body);
  if (btRigidBody* r = body.rigid()) dynamics.addRigidBody(r, body.group, maskOf(body.group));
  else dynamics.addCollisionObject(body.object.get(), body.group, maskOf(body.group));
  body.proxy = body.object->getBroadphaseHandle();
}

void PhysicsWorld::Impl::leaveWorld(Body& body) {
  if (body.object) dynamics.removeCollisionObject(body.object.get());
  body.proxy = nullptr;
  body.object.reset();
  body.compound.reset();
}

// --- poses and the step ----------------------------------------------------------------

namespace {

// How many bodies ahead of the one being worked on are fetched.
constexpr std::size_t kBodiesAhead = 8;

// A sync reads, for every body, its object's transform and each part's
// collider, all in different places: what the bodies a few ahead will read
// is fetched while this one is compared, one link of the chain per body.
void prefetchBody(const Body& body) {
  __builtin_prefetch(&body.owner->transform());
  __builtin_prefetch(body.parts.data());
}

void prefetchParts(const Body& body) {
  for (const Part* part : body.parts) __builtin_prefetch(part);
}

void prefetchColliders(const Body& body) {
  for (const Part* part : body.parts) __builtin_prefetch(part->collider);
}

}  // namespace

void PhysicsWorld::Impl::sync(Bounds bounds) {
  const bool posesMayHaveChanged = bodiesChanged || Transform::lastChange() != syncedAt;
  std::vector<Collider*> retyped;  // isTrigger changed: they leave and come back
  const std::size_t count = bodies.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kBodiesAhead < count) __builtin_prefetch(bodies[i + kBodiesAhead].get());
    if (i + kBodiesAhead - 2 < count) prefetchBody(*bodies[i + kBodiesAhead - 2]);
    if (i + kBodiesAhead - 4 < count) prefetchParts(*bodies[i + kBodiesAhead - 4]);
    if (i + kBodiesAhead - 6 < count) prefetchColliders(*bodies[i + kBodiesAhead - 6]);
    syncBody(*bodies[i], retyped, bounds, posesMayHaveChanged);
  }
  for (Collider* c : retyped) {
    removeCollider(*c);
    addCollider(*c);
  }
  syncedAt = Transform::lastChange();
  bodiesChanged = false;
}

// Follows the object's pose, and the fields code may have changed since.
void PhysicsWorld::Impl::syncBody(Body& body, std::vector<Collider*>& retyped, Bounds bounds, bool posesMayHaveChanged) {
  const std::optional<Pose> moved = posesMayHaveChanged ? newPoseOf(body) : std::nullopt;
  body.syncedAt = Transform::lastChange();
  body.syncedAtTop = !body.owner->transform().parent();
  const Vec3& scale = moved ? moved->scale : body.pose.scale;
  bool reshaped = body.rigidbody && rigidbodySettingsChanged(body);
  for (Part* part : body.parts) {
    if (part->trigger != part->collider->isTrigger) retyped.push_back(part->collider);
    else if (!reshaped && !sameBits(part->collider->scaledShape(scale), part->local)) reshaped = true;
  }
  if (reshaped) buildBody(body);
  else if (moved) moveBody(body, *moved, bounds);
}

bool PhysicsWorld::Impl::rigidbodySettingsChanged(const Body& body) const {
  const Rigidbody& rb = *body.rigidbody;
  return std::max(rb.mass, kMinMass) != body.mass || rb.isKinematic != body.kinematic ||
         rb.useGravity != body.useGravity;
}

void PhysicsWorld::Impl::moveBody(Body& body, const Pose& pose, Bounds bounds) {
  body.pose = pose;
  for (Part* part : body.parts) part->world = placeShape(part->local, pose);
  // Until Bullet steps, all it needs of a body that only code moves is its
  // bounds: the Bullet object catches up at the step (catchUpBullet).
  if (bounds == Bounds::Now && !body.dynamic() && refreshBounds(body)) {
    if (!body.behindInBullet) behindInBullet.push_back(&body);
    body.behindInBullet = true;
    return;
  }
  placeInBullet(body);
  if (bounds == Bounds::Now || !body.object->isActive()) dynamics.updateSingleAabb(body.object.get());
}

// The broadphase bounds made from the parts' world shapes, as Bullet makes
// them for a body that is not dynamic (the shapes' own extents, grown by
// the contact threshold), without reading the Bullet object. False for a
// body with no parts: Bullet works those out.
bool PhysicsWorld::Impl::refreshBounds(Body& body) {
  if (!body.proxy || body.parts.empty()) return false;
  Collider::Bounds box = boundsOf(body.parts.front()->world);
  for (std::size_t i = 1; i < body.parts.size(); ++i) {
    const Collider::Bounds more = boundsOf(body.parts[i]->world);
    box.min = glm::min(box.min, more.min);
    box.max = glm::max(box.max, more.max);
  }
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  broadphase.setAabb(body.proxy, toBt(box.min) - threshold, toBt(box.max) + threshold, &dispatcher);
  return true;
}

// The Bullet object to the body's pose.
void PhysicsWorld::Impl::placeInBullet(Body& body) {
  if (btRigidBody* r = body.rigid()) {
    const btTransform t = toBtTransform(body.pose.position, body.pose.rotation);
    // A kinematic body keeps its pose at the last step as the interpolation
    // transform: Bullet derives its velocity from the two at the step. One
    // that fell behind since Bullet last stepped takes that pose from the body.
    if (body.kinematic && body.behindInBullet)
      r->setInterpolationWorldTransform(toBtTransform(body.stepPosition, body.stepRotation));
    r->setWorldTransform(t);
    if (!body.kinematic) {  // a dynamic body placed by code
      r->setInterpolationWorldTransform(t);
      r->activate(true);
    }
  } else {
    const Part& part = *body.parts.front();
    body.object->setWorldTransform(toBtTransform(part.world.center, part.world.rotation));
  }
}

void PhysicsWorld::Impl::catchUpBullet() {
  for (Body* body : behindInBullet) {
    placeInBullet(*body);
    body->behindInBullet = false;
  }
  behindInBullet.clear();
}

// Every pair has a dynamic body or a trigger on one side (maskOf), and those
// are the broadphase's seekers: with none, Bullet's step would find no pair
// and only work out the kinematic bodies' velocities, which is done here for
// far less.
void PhysicsWorld::Impl::step() {
  const btScalar dt = world.clock().fixedDeltaTime();
  bool bulletSteps = broadphase.hasSeekers();
  sync(bulletSteps ? Bounds::AtStep : Bounds::Now);
  bulletSteps = bulletSteps || broadphase.hasSeekers();  // a collider became a trigger
  if (bulletSteps) {
    catchUpBullet();
    trackKinematicVelocities(dt);
    dynamics.stepSimulation(dt, 0);
    writeBack();
  } else {
    trackKinematicVelocities(dt);
    broadphase.calculateOverlappingPairs(&dispatcher);  // keeps its trees balanced
  }
  deliver(collectEvents());
}

// A kinematic body's velocity is how far code moved it since the step
// before (as Bullet's step works it out, which it does only when it steps).
void PhysicsWorld::Impl::trackKinematicVelocities(btScalar dt) {
  if (!(dt > 0)) return;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (i + kBodiesAhead < bodies.size()) __builtin_prefetch(bodies[i + kBodiesAhead].get());
    Body* body = bodies[i].get();
    if (!body->kinematic) continue;
    body->kinematicVelocity = (body->pose.position - body->stepPosition) / dt;
    body->stepPosition = body->pose.position;
    body->stepRotation = body->pose.rotation;
  }
}

// Dynamic bodies move their objects.
void PhysicsWorld::Impl::writeBack() {
  for (auto& owned : bodies) {
    Body& body = *owned;
    btRigidBody* r = body.dynamic() ? body.rigid() : nullptr;
    if (!r || !r->isActive()) continue;
    const btTransform& t = r->getWorldTransform();
    Transform& transform = body.owner->transform();
    transform.setPosition(fromBt(t.getOrigin()));
    transform.setRotation(fromBt(t.getRotation()));
    body.pose = poseOf(transform);  // as the transform holds it: the next sync sees no move by code
    body.syncedAt = Transform::lastChange();
    for (Part* part : body.parts) part->world = placeShape(part->local, body.pose);
    // Bullet refreshed the bounds before moving the body; rays come after.
    dynamics.updateSingleAabb(r);
  }
}

}  // namespace engine
