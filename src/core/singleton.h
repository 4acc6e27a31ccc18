#pragma once
// Single-instance access for the hub. The newest constructed T becomes the
// instance; if none exists, Instance() creates one on the holder object
// "-SingletonManager", which is kept across scene loads.

#include <functional>
#include <utility>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

class SingletonManager {
 public:
  SingletonManager() = delete;
  static inline engine::Ref<engine::GameObject> _gameobject;
  // The holder, created (and kept across loads) when there is none alive.
  static engine::GameObject& gameobject();
};

template <class T>
class Singleton : public engine::Component {
 public:
  // Held as the base: while this constructor runs the T around it does not
  // exist yet, so the cast to T waits until Instance() is asked.
  static inline engine::Ref<Singleton> _instance;

  Singleton() { _instance = engine::Ref<Singleton>(this); }

  static T& Instance() {
    if (!_instance) SingletonManager::gameobject().template addComponent<T>();
    return static_cast<T&>(*_instance);
  }

  static void Instantiate() { _instance = engine::Ref<Singleton>(&Instance()); }

  // Runs `routine` on this component, then `action` (when given).
  void ExcecuteAfterCoroutine(engine::Routine routine, std::function<void()> action) {
    startRoutine(ExecuteAfterCoroutineActual(std::move(routine), std::move(action)));
  }

  engine::Routine ExecuteAfterCoroutineActual(engine::Routine routine, std::function<void()> action) {
    co_await startRoutine(std::move(routine));
    if (action) action();
  }
};
