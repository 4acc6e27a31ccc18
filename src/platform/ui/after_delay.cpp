/*
 * The timed call and a direct one both arrive at Fire, where a flag lets only the first run the
 * bindings.
 */
#include "platform/ui/after_delay.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

namespace engine::ui {

ENGINE_REFLECT(AfterDelay) {
  r.field("delay", &AfterDelay::delay);
  r.field("onElapsed", &AfterDelay::onElapsed);
  r.op("Fire", &AfterDelay::Fire);
}

void AfterDelay::Start() {
  if (!fired_) invoke("Fire", delay);
}

void AfterDelay::Fire() {
  if (fired_) return;
  // Set before the bindings run, so one that calls Fire again returns at once.
  fired_ = true;
  cancelInvoke("Fire");
  runBindings(onElapsed, gameObject().name());
}

}  // namespace engine::ui
