/*
 * Holds a scene's root objects and finds objects by name or path. Roots enter through adoptRoot
 * and leave through takeRoot, with ownership passed as unique_ptr. goLive raises the live flag and
 * then refreshes the roots, while findPath ignores active state and findActive requires it.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/core/object.h"

namespace engine {

Scene::Scene(std::string name, World* world) : name_(std::move(name)), world_(world) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *owned;
  adoptRoot(std::move(owned));
  return ref;
}

void Scene::adoptRoot(std::unique_ptr<GameObject> object, bool activate) {
  GameObject& ref = *object;
  ref.parent_ = nullptr;
  ref.setScene(this);
  roots_.push_back(std::move(object));
  if (activate) ref.refreshActiveInHierarchy();
}

// Returns null when the object is not a root of this scene. The caller becomes the owner, so
// dropping the result destroys the object.
std::unique_ptr<GameObject> Scene::takeRoot(GameObject& object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::goLive() {
  // Set before the refresh, so hooks see a live scene. Roots that createObject adds meanwhile are
  // missing from the snapshot but were already refreshed by adoptRoot.
  live_ = true;
  // A snapshot: an Awake may move its object to another scene (kept across
  // loads) or add roots, which changes roots_ under the loop.
  std::vector<Ref<GameObject>> snapshot;
  for (auto& root : roots_) snapshot.emplace_back(root.get());
  for (auto& root : snapshot)
    if (GameObject* o = root.get()) o->refreshActiveInHierarchy();
}

namespace {

// "Canvas/Panel/Text" gives "Canvas" and leaves "Panel/Text" in rest; without a slash, rest is
// empty.
std::string_view firstSegment(std::string_view path, std::string_view& rest) {
  auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    rest = {};
    return path;
  }
  rest = path.substr(slash + 1);
  return path.substr(0, slash);
}

// Depth first, parent before children. An inactive object ends the search of its whole subtree.
GameObject* findByName(GameObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (auto& child : o.children())
    if (GameObject* found = findByName(*child, name)) return found;
  return nullptr;
}

}  // namespace

GameObject* Scene::findPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string_view rest;
  std::string_view head = firstSegment(path, rest);
  // Roots may share a name, so a root that lacks the rest of the path does not end the search.
  for (auto& root : roots_) {
    if (root->name() != head) continue;
    if (rest.empty()) return root.get();
    if (Transform* t = root->transform().find(rest)) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::findActive(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = findPath(nameOrPath);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  for (auto& root : roots_)
    if (GameObject* found = findByName(*root, nameOrPath)) return found;
  return nullptr;
}

}  // namespace engine
