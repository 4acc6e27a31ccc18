#pragma once
// A scene object: name, tag, active flag, transform, the components it owns
// and the children it owns.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace engine {

class Scene;
class World;

inline constexpr std::string_view kUntagged = "Untagged";

class GameObject : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // The world of its scene; an object always has one once it is built.
  World& world() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating cascades to the children (those themselves active); the
  // hooks run at once, parent first.
  void setActive(bool active);

  // --- components ---
  template <class T> T& addComponent() {
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }

  template <class T> T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first; skips inactive
  // objects unless `includeInactive`.
  template <class T> T* getComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* getComponentInParent() const;
  Component* getComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // --- children (owned) ---
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parent() const { return parent_; }
  // Takes ownership of a detached object as the last child (scene building).
  void appendChild(std::unique_ptr<GameObject> child) { adoptChild(std::move(child), children_.size()); }

  // --- queries over the running world ---
  // The first active object of that name (or '/'-path) in any loaded scene
  // or the persistent one.
  static GameObject* find(std::string_view nameOrPath);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

  void sendMessage(std::string_view op, const Value& arg = {},
                   SendOptions options = SendOptions::RequireReceiver) const;
  void broadcastMessage(std::string_view op, const Value& arg = {},
                        SendOptions options = SendOptions::RequireReceiver) const;

  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class World;

  Component& attach(std::unique_ptr<Component> component);
  void setScene(Scene* scene);  // for this object and its subtree
  void refreshActiveInHierarchy();
  void activateComponents();
  void deactivateComponents();
  std::unique_ptr<GameObject> takeChild(GameObject& child);
  void adoptChild(std::unique_ptr<GameObject> child, std::size_t index);
  bool parentChainActive() const;
  bool deliverMessage(std::string_view op, const Value& arg) const;

  std::string name_;
  std::string tag_{kUntagged};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Transform transform_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

// Scene references are optional: these act only on a live target.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (object) object->setActive(active);
}
inline void setActive(const std::vector<Ref<GameObject>>& objects, std::size_t index, bool active) {
  if (index < objects.size()) setActive(objects[index], active);
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (auto& child : children_)
    if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  out = getComponents<T>();
  for (auto& child : children_) {
    auto more = child->getComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T> T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
