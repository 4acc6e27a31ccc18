/*
 * Pauses the fight on the back key or when the game goes to the background, both only while
 * fightIsOn holds; the back key can also resume it. Update polls the key, while the background
 * event comes through a subscription held from OnEnable to OnDisable.
 */
#include "battle/auto_pause.h"

#include "battle/battle_controller.h"
#include "battle/game_play_canvas_panel.h"
#include "core/game_controller.h"
#include "platform/device/device.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(AutoPause) {
  r.field("ref_pauseButton", &AutoPause::ref_pauseButton);
  r.field("ref_resumeButton", &AutoPause::ref_resumeButton);
  r.field("ref_canvasPanel", &AutoPause::ref_canvasPanel);
}

void AutoPause::OnEnable() { engine::Device::onSentToBackground().add(this, &AutoPause::sentToBackground); }

void AutoPause::OnDisable() { engine::Device::onSentToBackground().remove(this, &AutoPause::sentToBackground); }

bool AutoPause::fightIsOn() {
  GameController* battle = Game_Controller::Instance().ref_gameController.get();
  return battle && battle->ref_Joystic && battle->ref_Joystic->activeInHierarchy() && engine::Time::timeScale() > 0;
}

// The Resume button is live only while the pause dialog shows.
void AutoPause::Update() {
  if (!engine::Device::backPressed()) return;
  // Resume is tried first and an accepted click ends the method; otherwise one press could resume
  // the fight and pause it again.
  if (ref_resumeButton && ref_resumeButton->click()) return;
  if (ref_pauseButton && fightIsOn()) ref_pauseButton->click();
}

void AutoPause::sentToBackground() {
  if (ref_canvasPanel && fightIsOn()) ref_canvasPanel->pauseBattle();
}
