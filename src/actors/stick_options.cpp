#include "actors/stick_options.h"

#include <cmath>

#include "core/player_options.h"
#include "platform/input/joystick.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Stick_Options) {}

void Stick_Options::Start() {
  auto* stick = gameObject().getComponent<engine::input::Joystick>();
  if (!stick) return;
  const PlayerOptions options = playerOptions();
  stick->floating = !options.fixedSticks;
  // The rest place moves in (or out) by what the ring grows (or shrinks),
  // so a larger ring keeps its margin from the screen's edges.
  const float grown = stick->radius * (options.stickSize - 1);
  stick->restOffset += engine::Vec2{std::copysign(grown, stick->restOffset.x), std::copysign(grown, stick->restOffset.y)} *
                       engine::Vec2{stick->restOffset.x != 0, stick->restOffset.y != 0};
  stick->radius *= options.stickSize;
  stick->deadZone = options.deadZone;
}
