/*
 * Keeps activeInHierarchy_ in step with the object's own flag, its parent and its scene, and runs
 * component hooks when it changes. setActive leads to refreshActiveInHierarchy, which treats this
 * object's components first and then its children. attach gives a component added to an active
 * object the same hooks at once. The remaining code moves owned children between parents, searches
 * the current world's scenes, and delivers messages by operation name.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

bool GameObject::parentChainActive() const {
  // The parent's stored flag already covers all its ancestors, because refreshes run from parent
  // to child. A root depends on its scene being live.
  if (parent_) return parent_->activeInHierarchy_;
  return scene_ && scene_->isLive();
}

void GameObject::refreshActiveInHierarchy() {
  // A pending destroy counts as inactive, so setActive(true) cannot bring such an object back.
  const bool nowActive = activeSelf_ && parentChainActive() && !destroyPending_;
  if (nowActive == activeInHierarchy_) return;
  // Stored before the hooks run, so they see the new state, and a hook that calls setActive
  // compares against the right value.
  activeInHierarchy_ = nowActive;
  if (nowActive) activateComponents();
  else deactivateComponents();
  // A snapshot: a hook may add, move or reparent children under the loop.
  std::vector<Ref<GameObject>> snapshot;
  snapshot.reserve(children_.size());
  for (auto& child : children_) snapshot.emplace_back(child.get());
  for (auto& child : snapshot) {
    if (nowActive && !activeInHierarchy_) break;  // a hook deactivated this object
    // The Ref is empty if a hook destroyed the child, and the parent test skips one that was moved
    // elsewhere. A child already refreshed returns early from its own call.
    if (GameObject* c = child.get(); c && c->parent_ == this) c->refreshActiveInHierarchy();
  }
}

void GameObject::activateComponents() {
  World& world = this->world();
  // By index, with the size read again each time, as a hook may add components. The reference c
  // survives a reallocation because the vector holds pointers.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.awoken_) {
      // Set before the call, so a nested activation cannot run Awake twice.
      c.awoken_ = true;
      c.Awake();
      if (!activeInHierarchy_) return;  // Awake deactivated its own object
    }
    // Awake may itself have toggled setEnabled and so already run OnEnable; the second flag
    // prevents a repeat. It also passes over components that an earlier hook added, which attach
    // has already served.
    if (c.enabled_ && !c.enabledCalled_) {
      c.enabledCalled_ = true;
      c.OnEnable();
      if (c.started_) world.addToFrameList(c);
      else world.queueStart(c);
      if (!activeInHierarchy_) return;
    }
  }
}

void GameObject::deactivateComponents() {
  World& world = this->world();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Done for disabled components too: startRoutine asks only for an active object, so a disabled
    // component can have routines running.
    c.stopAllRoutines();
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      world.removeFromFrameList(c);
      c.OnDisable();
    }
  }
}

World& GameObject::world() const {
  ENGINE_ASSERT(scene_ && scene_->world(), "an object used before it is placed in a scene");
  return *scene_->world();
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  const TypeInfo& type = c.type();
  // The hook mask is used only if type() describes exactly this class. A subclass without its own
  // TypeInfo would report its base's mask and lose the hooks it overrides, so it is given every
  // frame hook.
  c.frameHooks_ = type.cppType && typeid(c) == *type.cppType ? type.frameHooks : std::uint8_t{kEveryFrameHook};
  components_.push_back(std::move(component));
  // On an inactive object no hook runs now; activateComponents calls them when the object becomes
  // active.
  if (activeInHierarchy_) {
    // Added at run time: the same hooks, in the same order, at once.
    c.awoken_ = true;
    c.Awake();
    if (activeInHierarchy_ && c.enabled_ && !c.enabledCalled_) {
      c.enabledCalled_ = true;
      c.OnEnable();
      world().queueStart(c);
    }
  }
  return c;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  // Follows the base chain, so asking for a base type's name also finds a derived component; the
  // earliest attached match wins.
  for (auto& c : components_)
    for (const TypeInfo* t = &c->type(); t; t = t->base)
      if (t->name == typeName) return c.get();
  return nullptr;
}

void GameObject::setScene(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->setScene(scene);
}

std::unique_ptr<GameObject> GameObject::takeChild(GameObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == &child; });
  if (it == children_.end()) return nullptr;
  // Ownership moves out before the erase, which would otherwise destroy the child. Its scene
  // pointer stays as it was until adoptChild sets it.
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void GameObject::adoptChild(std::unique_ptr<GameObject> child, std::size_t index) {
  // Only links change here; the child's active state is not recomputed.
  child->parent_ = this;
  child->setScene(scene_);
  // An index past the end appends: with 3 children, 10 becomes 3.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

GameObject* GameObject::find(std::string_view nameOrPath) {
  for (Scene* scene : World::current()->scenes())
    if (GameObject* found = scene->findActive(nameOrPath)) return found;
  return nullptr;
}

namespace {
void collectTagged(GameObject& o, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
  // Ends the whole branch, since nothing below an inactive object is active.
  if (!o.activeInHierarchy()) return;
  if (o.compareTag(tag)) {
    out.push_back(&o);
    if (firstOnly) return;
  }
  for (auto& child : o.children()) {
    // With firstOnly, a non-empty result is the signal that stops the recursion at every level.
    if (firstOnly && !out.empty()) return;
    collectTagged(*child, tag, out, firstOnly);
  }
}

std::vector<GameObject*> tagged(std::string_view tag, bool firstOnly) {
  std::vector<GameObject*> out;
  for (Scene* scene : World::current()->scenes())
    for (auto& root : scene->roots()) {
      if (firstOnly && !out.empty()) return out;
      collectTagged(*root, tag, out, firstOnly);
    }
  return out;
}
}  // namespace

GameObject* GameObject::findWithTag(std::string_view tag) {
  auto all = tagged(tag, true);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) { return tagged(tag, false); }

bool GameObject::deliverMessage(std::string_view op, const Value& arg) const {
  bool received = false;
  // The size is read again each round, so a component added by an operation is also asked.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (const Operation* operation = c.type().findOperation(op)) {
      operation->call(c, arg);
      received = true;
    }
  }
  return received;
}

void GameObject::sendMessage(std::string_view op, const Value& arg, SendOptions options) const {
  if (!activeInHierarchy_) return;  // inactive objects receive no messages
  if (!deliverMessage(op, arg) && options == SendOptions::RequireReceiver)
    log::error("message \"", op, "\" sent to \"", name_, "\" has no receiver");
}

void GameObject::broadcastMessage(std::string_view op, const Value& arg, SendOptions options) const {
  if (!activeInHierarchy_) return;
  bool received = false;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Its children are never pushed, so an inactive object hides its whole subtree from the
    // message.
    if (!o->activeInHierarchy_) continue;
    // The delivery stands left of ||, so it still happens after an earlier object has received the
    // message.
    received = o->deliverMessage(op, arg) || received;
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  if (!received && options == SendOptions::RequireReceiver)
    log::error("message \"", op, "\" broadcast from \"", name_, "\" has no receiver");
}

}  // namespace engine
