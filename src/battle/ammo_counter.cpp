/*
 * Polls the rifle after the frame's updates and touches the HUD only when what it shows has
 * changed, so the text is not rebuilt every frame. Without a launcher the HUD stays as it is.
 */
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
  const int rounds = launcher->roundsLeft();
  const bool reloading = launcher->reloading();
  // shownRounds_ starts at -1, so a rifle that begins with 0 rounds still gets its first text.
  if (ref_roundsText && (rounds != shownRounds_ || reloading != shownReloading_)) {
    ref_roundsText->text = roundsText(*launcher);
    shownRounds_ = rounds;
    shownReloading_ = reloading;
  }
  const bool empty = rounds <= 0 && !reloading;
  if (ref_reloadCue && ref_reloadCue->activeSelf() != empty) ref_reloadCue->setActive(empty);
}
