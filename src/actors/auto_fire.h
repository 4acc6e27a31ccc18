#pragma once
// Auto-fire, when the player turned it on: clicks the fire button while
// the crosshair is red over an enemy, one shot each `fireInterval`, as the
// autoplay bot's thumb would.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"

class Auto_Fire : public engine::Component {
  ENGINE_COMPONENT(Auto_Fire, engine::Component)
  engine::Ref<engine::ui::Button> fireButton;
  float fireInterval = 0.25f;  // seconds of game time between two shots

  void Start() override;
  void Update() override;

 private:
  bool on_ = false;
  double lastShot_ = -1e9;  // game time
};
