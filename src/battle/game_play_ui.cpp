/*
 * Drives a separate set of battle dialogs, the crosshair's shot animation and a plain scene
 * restart. Dialog buttons pass their names to GamePlayButtonsClicked, whose routine waits briefly
 * before it acts. DialougeDeactive is the shared step that closes everything, used at start and by
 * two of the buttons.
 */
#include "battle/game_play_ui.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(Game_Play_UI) {
  r.field("GamePauseDialouge", &Game_Play_UI::GamePauseDialouge);
  r.field("GameFailedDialouge", &Game_Play_UI::GameFailedDialouge);
  r.field("GameCompleteDialouge", &Game_Play_UI::GameCompleteDialouge);
  r.field("LoadingScreen", &Game_Play_UI::LoadingScreen);
  r.op("DialougeDeactive", &Game_Play_UI::DialougeDeactive);
  r.op("GamePlayButtonsClicked", &Game_Play_UI::GamePlayButtonsClicked);
  r.op("ResumeTime", &Game_Play_UI::ResumeTime);
}

ENGINE_REFLECT(PausePanel) {}
ENGINE_REFLECT(GameOverPanel) {}

ENGINE_REFLECT(UI_Controller) {
  r.field("ref_cross_hair_shoot_Anim", &UI_Controller::ref_cross_hair_shoot_Anim);
  r.op("cross_Anim", &UI_Controller::cross_Anim);
  r.op("RestartScene", &UI_Controller::RestartScene);
}

void Game_Play_UI::DialougeDeactive() {
  // The list holds pointers to the members, so the loop reaches the references themselves without
  // copying them.
  for (auto* dialog : {&GamePauseDialouge, &GameFailedDialouge, &GameCompleteDialouge, &LoadingScreen})
    engine::setActive(*dialog, false);
}

void Game_Play_UI::GamePlayButtonsClicked(std::string name) {
  // The routine keeps its own copy of the name, because it reads it only after the wait.
  startRoutine("GamePlayButtonsClick", GamePlayButtonsClick(std::move(name)));
}

void Game_Play_UI::ResumeTime() { engine::Time::setTimeScale(1); }

engine::Routine Game_Play_UI::GamePlayButtonsClick(std::string name) {
  co_await engine::WaitForSeconds(kButtonWaitSeconds);
  if (name == "Pause") {
    engine::setActive(GamePauseDialouge, true);
    engine::Time::setTimeScale(0);
  } else if (name == "Restart") {
    // "Restart" only closes the dialogs; reloading the scene is UI_Controller's RestartScene.
    DialougeDeactive();
  } else if (name == "Resume") {
    engine::Time::setTimeScale(1);
    DialougeDeactive();
  }
}

void UI_Controller::cross_Anim() {
  // The trigger's name must match the one set up in the animator.
  if (ref_cross_hair_shoot_Anim) ref_cross_hair_shoot_Anim->setTrigger("crossHair");
}

void UI_Controller::RestartScene() {
  world().reloadActiveScene();
}
