// Trigger and collision reports: the pairs in touch after a step, compared
// with those of the step before, then handed to the objects' components.
// Everything is collected before the first call, as a callback may disable,
// deactivate or destroy anything, this world's Bullet objects included.

#include "platform/physics/physics_internal.h"
#include "platform/scene/game_object.h"

namespace engine {

using namespace physics_detail;

namespace {

// Colliders nearer than this count as touching (Bullet keeps contact points
// a little beyond touch, and resting bodies hover about zero).
constexpr float kContactOffset = 0.01f;

Body* bodyOf(const btCollisionObject* object) { return static_cast<Body*>(object->getUserPointer()); }

// Adds one contact point of parts `p0` (Bullet's body A) and `p1` to `now`.
void addContact(std::map<PairKey, Touch>& now, Part& p0, Part& p1, const btManifoldPoint& point) {
  if (p0.trigger && p1.trigger) return;
  const bool trigger = p0.trigger || p1.trigger;
  // `a` is the trigger, or else the older collider, so a pair keeps its key.
  const bool zeroIsA = trigger ? p0.trigger : p0.id < p1.id;
  Part& a = zeroIsA ? p0 : p1;
  Part& b = zeroIsA ? p1 : p0;
  auto [it, added] = now.try_emplace(PairKey{a.id, b.id});
  Touch& touch = it->second;
  if (added) {
    touch.a = Ref<Collider>(a.collider);
    touch.b = Ref<Collider>(b.collider);
    touch.trigger = trigger;
  }
  if (trigger) return;
  // Bullet's normal points from B toward A.
  const Vec3 normalTowardZero = fromBt(point.m_normalWorldOnB);
  const Vec3 at = (fromBt(point.getPositionWorldOnA()) + fromBt(point.getPositionWorldOnB())) * 0.5f;
  touch.contacts.push_back({at, zeroIsA ? normalTowardZero : -normalTowardZero});
}

std::vector<ContactPoint> mirrored(const std::vector<ContactPoint>& contacts) {
  std::vector<ContactPoint> out = contacts;
  for (auto& c : out) c.normal = -c.normal;
  return out;
}

// Calls `hook` on every component of `self`'s object, as long as both
// colliders live and the object stays active.
template <class Hook> void notify(const Ref<Collider>& self, const Ref<Collider>& other, Hook hook) {
  Collider* me = self.get();
  if (!me || !other) return;
  GameObject& object = me->gameObject();
  std::vector<Ref<Component>> receivers;
  for (auto& c : object.components()) receivers.emplace_back(c.get());
  for (auto& ref : receivers) {
    Component* c = ref.get();
    if (!c || !other || !object.activeInHierarchy()) continue;
    hook(*c, *other);
  }
}

void notifyTrigger(Phase phase, const Ref<Collider>& self, const Ref<Collider>& other) {
  notify(self, other, [phase](Component& c, Collider& o) {
    switch (phase) {
      case Phase::Enter: c.OnTriggerEnter(o); break;
      case Phase::Stay: c.OnTriggerStay(o); break;
      case Phase::Exit: c.OnTriggerExit(o); break;
    }
  });
}

void notifyCollision(Phase phase, const Ref<Collider>& self, const Ref<Collider>& other,
                     const std::vector<ContactPoint>& contacts) {
  notify(self, other, [&](Component& c, Collider& o) {
    const Collision collision{&o, &o.gameObject(), contacts};
    switch (phase) {
      case Phase::Enter: c.OnCollisionEnter(collision); break;
      case Phase::Stay: c.OnCollisionStay(collision); break;
      case Phase::Exit: c.OnCollisionExit(collision); break;
    }
  });
}

}  // namespace

// Exits first (of colliders that left, then of pairs that parted), then
// entries and stays, each in the order the colliders were enabled.
std::vector<ContactEvent> PhysicsWorld::Impl::collectEvents() {
  std::map<PairKey, Touch> now;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    Body* b0 = bodyOf(m.getBody0());
    Body* b1 = bodyOf(m.getBody1());
    for (int j = 0; j < m.getNumContacts(); ++j) {
      const btManifoldPoint& point = m.getContactPoint(j);
      if (point.getDistance() > kContactOffset) continue;
      Part* p0 = b0->partAt(point.m_index0);
      Part* p1 = b1->partAt(point.m_index1);
      if (p0 && p1) addContact(now, *p0, *p1, point);
    }
  }
  std::vector<ContactEvent> events = std::move(pendingExits);
  pendingExits.clear();
  for (auto& [key, touch] : touching)
    if (!now.contains(key)) events.push_back({Phase::Exit, {touch.a, touch.b, touch.trigger, {}}});
  for (auto& [key, touch] : now) events.push_back({touching.contains(key) ? Phase::Stay : Phase::Enter, touch});
  touching = std::move(now);
  return events;
}

// A collider leaves the world: its pairs end now, reported at the next step.
void PhysicsWorld::Impl::forgetPairsOf(const Part& part) {
  std::erase_if(touching, [&](auto& entry) {
    const auto& [key, touch] = entry;
    if (key.first != part.id && key.second != part.id) return false;
    pendingExits.push_back({Phase::Exit, {touch.a, touch.b, touch.trigger, {}}});
    return true;
  });
}

void PhysicsWorld::Impl::deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    const Touch& t = e.touch;
    if (t.trigger) {
      notifyTrigger(e.phase, t.a, t.b);
      notifyTrigger(e.phase, t.b, t.a);
    } else {
      notifyCollision(e.phase, t.a, t.b, t.contacts);
      notifyCollision(e.phase, t.b, t.a, mirrored(t.contacts));
    }
  }
}

}  // namespace engine
