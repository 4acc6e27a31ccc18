#pragma once
// The player's joystick options on the on-screen joystick of its object:
// floating or fixed, the size of the ring (its rest place keeping its
// margin from the screen's edges) and the dead zone, taken when the battle
// starts.

#include "platform/scene/component.h"

class Stick_Options : public engine::Component {
  ENGINE_COMPONENT(Stick_Options, engine::Component)
  void Start() override;
};
