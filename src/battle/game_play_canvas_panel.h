#pragma once
// The battle HUD's main panel: the medical-kit counter and button, the
// HUD's buttons (pause, resume, home, restart, next), and the win and loss
// sequences that the battle controller starts, with their advertisements
// and the result dialogs they open 3 s later.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class GamePlayCanvasPanel : public engine::Component {
  ENGINE_COMPONENT(GamePlayCanvasPanel, engine::Component)

  static constexpr float kResultDialogDelay = 3;  // game seconds from the end of a battle to its dialog

  engine::Ref<engine::GameObject> ref_LoadingScreen;  // activated by "Home"
  // 0 the pause dialog, 1 the win dialog, 2 the loss dialog.
  std::vector<engine::Ref<engine::GameObject>> ref_gameStatusPanel;
  // Its entries: the pause, win and loss dialogs.
  static constexpr int kPauseDialog = 0, kWinDialog = 1, kLossDialog = 2;
  engine::Ref<engine::ui::Text> ref_healthText;  // the number of medical kits

  void Awake() override;
  void Start() override;

  void update_Health();
  void consume_Health();
  void GameCompleted();
  void GameFailed();
  void GameComplete();
  void GameFail();
  void ResetTime();
  // The HUD's buttons pass their names: "Pause", "Resume", "Home",
  // "Restart", "Next"; any other name does nothing.
  void ButtonClicked(std::string name);
  // What "Pause" does, at once: no click sound, no wait (the game going to
  // the background pauses it before it is held still).
  void pauseBattle();

 private:
  engine::Routine butttonClick(std::string btn_name);
  void resume();
  void home();
  void restart();
};
