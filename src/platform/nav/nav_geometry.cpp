#include "platform/nav/nav_geometry.h"

#include <cmath>

#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine::nav {

namespace {

// Moving things are not level geometry: a dynamic body (on the object or
// above it) or a navigation agent (whose own collider walks with it).
bool moves(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o->getComponent<NavMeshAgent>()) return true;
    for (const Rigidbody* body : o->getComponents<Rigidbody>())
      if (body->enabled() && !body->isKinematic) return true;
  }
  return false;
}

// The collider's solid as a box in its object's frame, the object's scale applied.
std::optional<StaticBox> localBoxOf(const Collider& collider, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  StaticBox box;
  box.centre = collider.center * scale;
  if (auto* b = dynamic_cast<const BoxCollider*>(&collider)) {
    box.halfExtents = glm::abs(b->size) * s * 0.5f;
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    box.halfExtents = Vec3(std::abs(sphere->radius) * std::max({s.x, s.y, s.z}));
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    const int axis = capsule->direction >= 0 && capsule->direction <= 2 ? capsule->direction : 1;
    const float radius = std::abs(capsule->radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    box.halfExtents = Vec3(radius);
    box.halfExtents[axis] = std::max(radius, std::abs(capsule->height) * s[axis] * 0.5f);
  } else {
    return std::nullopt;
  }
  return box;
}

// Judged from the active flags, not activeInHierarchy(): a scene being
// loaded is not live yet, and reads inactive throughout.
void collect(const GameObject& object, SceneGeometry& out, bool& haveSettings) {
  if (!object.activeSelf()) return;
  if (const auto* modifier = object.getComponent<NavMeshModifier>();
      modifier && modifier->enabled() && modifier->ignoreFromBuild)
    return;
  if (!haveSettings)
    if (const auto* surface = object.getComponent<NavMeshSurface>(); surface && surface->enabled()) {
      out.settings = {surface->agentRadius, surface->agentHeight, surface->agentMaxClimb,
                      surface->agentMaxSlope, surface->cellSize, surface->cellHeight};
      haveSettings = true;
    }
  const bool isStatic = !moves(object);
  for (const Collider* collider : object.getComponents<Collider>()) {
    if (!isStatic || !collider->enabled() || collider->isTrigger) continue;
    const Transform& t = object.transform();
    if (auto box = localBoxOf(*collider, t.lossyScale())) {
      box->centre = t.position() + t.rotation() * box->centre;
      box->rotation = t.rotation();
      out.boxes.push_back(*box);
    }
  }
  for (const auto& child : object.children()) collect(*child, out, haveSettings);
}

}  // namespace

SceneGeometry geometryOf(const Scene& scene) {
  SceneGeometry out;
  bool haveSettings = false;
  for (const auto& root : scene.roots()) collect(*root, out, haveSettings);
  return out;
}

}  // namespace engine::nav
