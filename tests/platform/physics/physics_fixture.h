#pragma once
// A world for physics tests: helpers that place colliders, and a Contacts
// component that records the trigger and collision reports it receives as
// "<object>:<Hook> <other object>".

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

namespace test {

inline std::vector<std::string>& contactLog() {
  static std::vector<std::string> entries;
  return entries;
}

class Contacts : public engine::Component {
  ENGINE_COMPONENT(Contacts, engine::Component)

  // Runs after a report was recorded: lets a test act from inside a callback.
  std::function<void(Contacts&, std::string_view hook, engine::Collider& other)> onReport;
  std::vector<engine::Collision> collisions;  // every collision report, in order

  void OnTriggerEnter(engine::Collider& other) override { report("OnTriggerEnter", other); }
  void OnTriggerStay(engine::Collider& other) override { report("OnTriggerStay", other); }
  void OnTriggerExit(engine::Collider& other) override { report("OnTriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& c) override { collision("OnCollisionEnter", c); }
  void OnCollisionStay(const engine::Collision& c) override { collision("OnCollisionStay", c); }
  void OnCollisionExit(const engine::Collision& c) override { collision("OnCollisionExit", c); }

 private:
  void collision(std::string_view hook, const engine::Collision& c) {
    collisions.push_back(c);
    report(hook, *c.collider);
  }
  void report(std::string_view hook, engine::Collider& other) {
    contactLog().push_back(gameObject().name() + ":" + std::string(hook) + " " + other.gameObject().name());
    if (onReport) onReport(*this, hook, other);
  }
};

inline const engine::TypeInfo& Contacts::staticType() {
  static const engine::TypeInfo info = engine::TypeInfo::build<Contacts>("Contacts");
  return info;
}
inline void Contacts::reflect(engine::Reflector<Contacts>&) {}

inline bool near(const engine::Vec3& a, const engine::Vec3& b, float tolerance = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, tolerance));
}

class PhysicsTest : public testing::Test {
 protected:
  // The default fixed step (0.02 s): one physics step per frame.
  static constexpr double kFrame = 0.02;

  PhysicsTest() {
    contactLog().clear();
    engine::log::clearCaptured();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }

  // The reports since the last call, and forgets them.
  static std::vector<std::string> reports() { return std::exchange(contactLog(), {}); }

  engine::GameObject& object(std::string name, const engine::Vec3& position) {
    engine::GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    return o;
  }

  engine::BoxCollider& box(std::string name, const engine::Vec3& position, const engine::Vec3& size = engine::Vec3(1)) {
    engine::GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.size = size;
    return c;
  }

  engine::SphereCollider& sphere(std::string name, const engine::Vec3& position, float radius = 0.5f) {
    engine::GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(position);
    auto& c = o.addComponent<engine::SphereCollider>();
    c.radius = radius;
    return c;
  }

  // The name of what a ray from `origin` along `dir` hits first, or "".
  static std::string firstHit(const engine::Vec3& origin, const engine::Vec3& dir,
                              float maxDistance = engine::kInfinity,
                              std::uint32_t mask = engine::kDefaultRaycastLayers) {
    auto hit = engine::Physics::raycast(origin, dir, maxDistance, mask);
    return hit ? hit->gameObject().name() : "";
  }

  engine::World world{engine::WorldOptions{}};
};

}  // namespace test
