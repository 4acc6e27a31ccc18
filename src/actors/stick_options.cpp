#include "actors/stick_options.h"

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
  stick->radius *= options.stickSize;
  stick->deadZone = options.deadZone;
}
