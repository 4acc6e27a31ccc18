#pragma once
// Writes a line every `interval` seconds of game time with the frame count
// and the clocks, so a headless run shows that its loop turns.

#include "platform/scene/component.h"

class LoopMonitor : public engine::Component {
  ENGINE_COMPONENT(LoopMonitor, engine::Component)

  float interval = 1.0f;  // seconds of game time, above 0

  void Start() override;
  void Report();
};
