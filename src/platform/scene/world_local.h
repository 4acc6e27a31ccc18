#pragma once
// A class-wide value held per world: each world starts it from its initial
// value, so what one run (or one test) left in it never reaches the next,
// and within a world it lasts across scene loads. Outside any world, one
// value of its own is used. Main thread only.
//
//   static inline engine::WorldLocal<bool> addScore{false};
//   addScore = true;  if (addScore) ...

#include <utility>

#include "platform/scene/world.h"

namespace engine {

template <class T>
class WorldLocal {
 public:
  WorldLocal(T initial) : initial_(initial), outside_(std::move(initial)) {}
  WorldLocal(const WorldLocal&) = delete;
  WorldLocal& operator=(const WorldLocal&) = delete;

  T& get() const {
    World* world = World::current();
    return world ? world->local<T>(this, initial_) : outside_;
  }
  operator T() const { return get(); }
  WorldLocal& operator=(T value) {
    get() = std::move(value);
    return *this;
  }
  WorldLocal& operator+=(const T& step) {
    get() += step;
    return *this;
  }

 private:
  const T initial_;
  mutable T outside_;
};

}  // namespace engine
