#pragma once
// A fixed box collider of `size` centred at `at`, for the benchmarks' fields.

#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace bench {

inline engine::GameObject& solidBox(engine::World& world, const char* name, const engine::Vec3& at, const engine::Vec3& size) {
  engine::GameObject& o = world.createObject(name);
  o.transform().setPosition(at);
  o.addComponent<engine::BoxCollider>().size = size;
  return o;
}

}  // namespace bench
