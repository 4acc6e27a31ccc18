#include "battle/ammo_counter.h"

#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(AmmoCounter) {
  r.field("launcher", &AmmoCounter::launcher);
  r.field("ref_roundsText", &AmmoCounter::ref_roundsText);
  r.field("ref_reloadCue", &AmmoCounter::ref_reloadCue);
}

namespace {

std::string roundsText(const engine::RifleLauncher& rifle) {
  if (rifle.reloading()) return "Reloading";
  return std::to_string(rifle.roundsLeft()) + " / " + std::to_string(rifle.magazineSize);
}

}  // namespace

// After every Update, so a shot or a reload of this frame already shows.
void AmmoCounter::LateUpdate() {
  if (!launcher) return;
  if (ref_roundsText) ref_roundsText->text = roundsText(*launcher);
  const bool empty = launcher->roundsLeft() <= 0 && !launcher->reloading();
  if (ref_reloadCue && ref_reloadCue->activeSelf() != empty) ref_reloadCue->setActive(empty);
}
