#pragma once
// The player's fire: the centre-of-screen shot that kills a zombie at once,
// and the firing and grenade clips of the player's body.

#include <optional>

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/scene/component.h"

class Player_Controller : public engine::Component {
  ENGINE_COMPONENT(Player_Controller, engine::Component)

  engine::Ref<engine::GameObject> MainPlayer_animation;  // plays the body clips
  bool is_moving = false;  // the left joystick moves the player: no firing clip

  void fakeFire();
  bool commmonDamage(engine::GameObject& target);  // false: no kill (already going down)
  void Btn_Fire_Anim();
  void Btn_FireGernade();
  void Become_Idle();

 private:
  void playBody(const char* clip, bool crossFade);
};

// The ray from the main camera through the centre of the screen: the shot's
// line and the crosshair's.
std::optional<engine::RaycastHit> centreOfScreenHit();
