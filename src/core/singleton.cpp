/*
 * Creates the holder object on first need, and again once the kept reference is empty; creating it
 * needs a current world.
 */
#include "core/singleton.h"

#include "platform/scene/world.h"

engine::GameObject& SingletonManager::gameobject() {
  if (!_gameobject) {
    engine::World& world = *engine::World::current();
    engine::GameObject& holder = world.createObject("-SingletonManager");
    world.dontDestroyOnLoad(holder);
    _gameobject = engine::Ref<engine::GameObject>(&holder);
  }
  return *_gameobject;
}
