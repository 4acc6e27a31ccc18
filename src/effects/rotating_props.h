#pragma once
// Props that turn about their vertical axis: a fan at a fixed step per
// frame, and a wheel that coasts to a stop once something gives it speed.

#include "platform/scene/component.h"

// Turns its object by kStep degrees about the world's vertical axis through
// its own position every frame, however long the frame.
class RotateThisGO : public engine::Component {
  ENGINE_COMPONENT(RotateThisGO, engine::Component)
  static constexpr float kStep = 50;  // degrees per frame

  void Update() override;
};

// Turns by `speed` × frame time each frame about its own vertical axis,
// then loses kSpeedLoss of speed, so a push fades out in a few frames.
class RotateNali : public engine::Component {
  ENGINE_COMPONENT(RotateNali, engine::Component)
  static constexpr float kSpeedLoss = 10;  // degrees per second, taken off each frame
  float speed = 0;       // degrees per second; 0 when first active, set by whoever drives it
  bool reverse = false;  // turns the other way

  void Start() override;
  void Update() override;
};
