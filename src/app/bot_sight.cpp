/*
 * Picks the bot's next gunman to shoot or wounded person to heal, each by a nearest-so-far search
 * from a given point. Gunmen must also be in range and in plain sight, which a ray cast decides.
 */
#include "app/bot_sight.h"

#include <limits>

#include "actors/gunman.h"
#include "actors/hostages.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace {

// Every active component of type T on the roots of the running scenes.
template <class T, class Use> void forEachOnRoots(Use use) {
  for (engine::Scene* scene : engine::World::current()->scenes())
    for (auto& root : scene->roots())
      if (root->activeInHierarchy())
        if (T* found = root->getComponentInChildren<T>()) use(*found);
}

bool seen(const engine::Vec3& eye, engine::GameObject& gunman) {
  const engine::Vec3 to = gunmanBodyCentre(gunman) - eye;
  // The ray runs 0.5 past the body centre: for a centre 12 away it is 12.5 long.
  const auto hit = engine::Physics::raycast(eye, to, glm::length(to) + 0.5f);
  // The hit may be on a child's collider, so its root object is compared with the gunman.
  return hit && &hit->gameObject().transform().root().gameObject() == &gunman;
}

}  // namespace

engine::GameObject* gunmanInView(const engine::Vec3& eye) {
  engine::GameObject* best = nullptr;
  // Starting at the range makes one comparison serve for both range and nearest.
  float bestDistance = kGunmanRange;
  for (Newwwww* g : livingGunmen()) {
    const float d = glm::distance(eye, g->transform().position());
    // Distance is tested first, so rays are cast only for gunmen who could win.
    if (d >= bestDistance || !seen(eye, g->gameObject())) continue;
    bestDistance = d;
    best = &g->gameObject();
  }
  return best;
}

LookAtPlayer* woundedToHeal(const engine::Vec3& from) {
  LookAtPlayer* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  forEachOnRoots<LookAtPlayer>([&](LookAtPlayer& w) {
    const float d = glm::distance(from, w.transform().position());
    // canRun marks a person who needs no healing any more.
    if (w.canRun || d >= bestDistance) return;
    bestDistance = d;
    best = &w;
  });
  return best;
}
