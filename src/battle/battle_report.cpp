/*
 * Builds the one-line note on a finished battle from the live HUD panel and the stored
 * preferences, changing neither.
 */
#include "battle/battle_report.h"

#include "battle/game_play_canvas_panel.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"

namespace {
bool dialogOpen(const GamePlayCanvasPanel& hud, std::size_t index) {
  // The index is checked before the entry, and the entry before its use, so a short list or an
  // unassigned dialog counts as closed.
  return index < hud.ref_gameStatusPanel.size() && hud.ref_gameStatusPanel[index] &&
         hud.ref_gameStatusPanel[index]->activeInHierarchy();
}
}  // namespace

std::string resultDialogNote() {
  Game_Controller& hub = Game_Controller::Instance();
  const GamePlayCanvasPanel* hud = hub.ref_GamePlayCanvas.get();
  // Without a registered HUD panel, or while time still runs, the note is empty.
  if (!hud || engine::Time::timeScale() != 0) return {};
  const bool won = dialogOpen(*hud, GamePlayCanvasPanel::kWinDialog),
             lost = dialogOpen(*hud, GamePlayCanvasPanel::kLossDialog);
  if (!won && !lost) return {};
  const std::string levelsKey = keys::missionLevelsKey(hub.selected_Mission);
  return engine::log::cat(won ? "win" : "loss", " dialog open, time scale 0, Gold ", keys::read(keys::Gold), ", ",
                          levelsKey, " ", engine::Prefs::getInt(levelsKey, keys::kMissionLevelsAbsent));
}
