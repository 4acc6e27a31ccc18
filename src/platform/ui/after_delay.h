#pragma once
// Calls its bindings once: a set time after it first becomes active, or
// earlier when something calls Fire (a "Next" button). It stands for a
// panel's "end of animation" event in scene data, so a flow can move on by
// itself (the tutorial's first panel leads to the second) and a hurried
// double tap never takes the step twice.

#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/binding.h"

namespace engine::ui {

class AfterDelay : public Component {
  ENGINE_COMPONENT(AfterDelay, Component)
  float delay = 1;  // seconds of game time from the first activation
  std::vector<ClickBinding> onElapsed;

  void Start() override;
  // Runs the bindings now unless they have run; the timed call is dropped.
  void Fire();
  bool hasFired() const { return fired_; }

 private:
  bool fired_ = false;
};

}  // namespace engine::ui
