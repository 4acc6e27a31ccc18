#pragma once
// For the components of which one instance lives for the whole run: the
// first one keeps its object across scene loads; a copy that a later scene
// brings removes its own object and must stop there.

#include "platform/core/object.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

// True when `self` is (now) the one instance.
template <class T>
bool claimSingleInstance(engine::Ref<T>& slot, T& self) {
  if (slot && slot.get() != &self) {
    self.world().destroy(self.gameObject());
    return false;
  }
  slot = engine::Ref<T>(&self);
  self.world().dontDestroyOnLoad(self.gameObject());
  return true;
}
