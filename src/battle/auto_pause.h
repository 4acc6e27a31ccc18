#pragma once
// Pauses the fight when the player leaves it: the back key (Escape on a
// desktop) works the HUD's Pause button, and in the pause dialog its
// Resume button; the game going to the background (the window loses focus
// or is minimised) opens the pause dialog at once, so a player who comes
// back finds the battle paused rather than already fighting. Only while
// the fight is on: not during the tutorial, nor over the result dialogs,
// whose own flows stop or start the time.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"

class GamePlayCanvasPanel;

class AutoPause : public engine::Component {
  ENGINE_COMPONENT(AutoPause, engine::Component)

  engine::Ref<engine::ui::Button> ref_pauseButton;   // the HUD's "Pause"
  engine::Ref<engine::ui::Button> ref_resumeButton;  // the pause dialog's "Resume"
  engine::Ref<GamePlayCanvasPanel> ref_canvasPanel;   // pauses at once on going away

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void sentToBackground();
  // The joysticks are out only between the start of the battle and its
  // end (or a pause), and time runs.
  static bool fightIsOn();
};
