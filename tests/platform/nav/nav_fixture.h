#pragma once
// A world for navigation tests: boxes placed as static colliders, agents,
// and stepping until something happens. The service is made before any
// geometry, so it finds none of its own: tests bake when the scene is built.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "support/world_fixture.h"

namespace navtest {

using engine::NavMeshAgent;
using engine::NavWorld;
using engine::Vec3;

inline float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The least distance between two of the agents, seen from above.
inline float closestPair(const std::vector<NavMeshAgent*>& agents) {
  float closest = 1e9f;
  for (std::size_t i = 0; i < agents.size(); ++i)
    for (std::size_t j = i + 1; j < agents.size(); ++j)
      closest = std::min(closest, flatDistance(agents[i]->transform().position(), agents[j]->transform().position()));
  return closest;
}

class NavTest : public test::WorldTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  NavTest() { nav(); }

  NavWorld& nav() { return world.service<NavWorld>(); }

  engine::GameObject& box(std::string name, const Vec3& centre, const Vec3& size) {
    engine::GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(centre);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
  }
  // 40 x 40, its top at y = 0.
  void ground() { box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

  void bake() { ASSERT_TRUE(nav().bake(world.activeScene())); }

  NavMeshAgent& agent(std::string name, const Vec3& at) {
    engine::GameObject& o = world.createObject(std::move(name));
    o.transform().setPosition(at);
    return o.addComponent<NavMeshAgent>();
  }

  // Steps frames until `done` holds (checked after each frame) or `seconds`
  // of frames have passed; whether it held.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (int frames = static_cast<int>(seconds / kFrame); frames > 0; --frames) {
      world.step(kFrame);
      if (done()) return true;
    }
    return false;
  }
  void run(double seconds) { runUntil([] { return false; }, seconds); }
};

}  // namespace navtest
