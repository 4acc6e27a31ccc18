#include "actors/auto_fire.h"

#include "actors/aim_feedback.h"
#include "core/player_options.h"
#include "platform/scene/reflect.h"
#include "platform/time/clock.h"

ENGINE_REFLECT(Auto_Fire) {
  r.field("fireButton", &Auto_Fire::fireButton);
  r.field("fireInterval", &Auto_Fire::fireInterval);
}

void Auto_Fire::Start() { on_ = playerOptions().autoFire; }

// The button refuses the click while it is hidden (the tutorial, a result
// dialog), so auto-fire shoots only when the player could.
void Auto_Fire::Update() {
  if (!on_ || !fireButton || engine::Time::timeScale() == 0) return;
  if (engine::Time::time() - lastShot_ < fireInterval || !crosshairOverEnemy()) return;
  if (fireButton->click()) lastShot_ = engine::Time::time();
}
