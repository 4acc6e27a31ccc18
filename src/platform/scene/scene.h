#pragma once
// A scene owns its root objects. The world holds the loaded scenes and one
// persistent scene for the objects kept across loads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
 public:
  Scene(std::string name, World* world);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  World* world() const { return world_; }
  // Live scenes run their objects' hooks; a scene being built (not yet
  // handed to the world) does not.
  bool isLive() const { return live_; }

  // A new root object; its hooks run at once when the scene is live.
  GameObject& createObject(std::string name);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // The first object of that '/'-path from a root, active or not.
  GameObject* findPath(std::string_view path) const;
  // The first active object of that name or path anywhere in the scene.
  GameObject* findActive(std::string_view nameOrPath) const;

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;

  void adoptRoot(std::unique_ptr<GameObject> object, bool activate = true);
  std::unique_ptr<GameObject> takeRoot(GameObject& object);
  void goLive();

  std::string name_;
  World* world_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
