#pragma once
// Aim assist, when the player turned it on: the touch look slows while the
// crosshair is over an enemy, and the view turns gently toward the nearest
// needed zombie whose body is within `pullAngle` of the crosshair.

#include <optional>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/weapons/first_person_kit.h"

class Aim_Assist : public engine::Component {
  ENGINE_COMPONENT(Aim_Assist, engine::Component)
  engine::Ref<engine::TouchLook> look;
  float slowdown = 0.5f;  // times the touch look's turn while over an enemy
  float pullAngle = 5;    // degrees from the crosshair within which the view is pulled
  float pullRate = 8;     // degrees per second of game time

  void Start() override;
  void Update() override;

  // The turn (x: yaw right, y: pitch down, degrees) from where `eye`
  // looks along `forward` toward `target`.
  static engine::Vec2 turnToward(const engine::Vec3& eye, const engine::Vec3& forward, const engine::Vec3& target);

 private:
  std::optional<engine::Vec2> nearestTurn() const;  // degrees to the nearest enemy within pullAngle
  bool on_ = false;
};
