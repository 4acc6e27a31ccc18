#pragma once
// Smaller panels of the battle HUD:
//   Game_Play_UI   its own pause, loss, win and loading dialogs, hidden when
//                  it starts, and dialog buttons without a click sound;
//   PausePanel, GameOverPanel  screens whose buttons only click (BaseUI);
//   UI_Controller  the crosshair's shot animation and a scene restart.

#include <string>

#include "menus/screens/base_ui.h"
#include "platform/anim/anim.h"
#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class Game_Play_UI : public engine::Component {
  ENGINE_COMPONENT(Game_Play_UI, engine::Component)

  static constexpr double kButtonWaitSeconds = 0.3;  // game time

  engine::Ref<engine::GameObject> GamePauseDialouge;
  engine::Ref<engine::GameObject> GameFailedDialouge;
  engine::Ref<engine::GameObject> GameCompleteDialouge;
  engine::Ref<engine::GameObject> LoadingScreen;

  void Start() override { DialougeDeactive(); }

  void DialougeDeactive();
  // "Pause", "Restart", "Resume" act; "Home", "Next" and any other name do nothing.
  void GamePlayButtonsClicked(std::string name);
  void ResumeTime();

 private:
  engine::Routine GamePlayButtonsClick(std::string name);
};

class PausePanel : public BaseUI {
  ENGINE_COMPONENT(PausePanel, BaseUI)
};

class GameOverPanel : public BaseUI {
  ENGINE_COMPONENT(GameOverPanel, BaseUI)
};

class UI_Controller : public engine::Component {
  ENGINE_COMPONENT(UI_Controller, engine::Component)

  engine::Ref<engine::Animator> ref_cross_hair_shoot_Anim;

  void cross_Anim();
  // Loads the running scene again (scenes go by name here, not by index).
  void RestartScene();
};
