/*
 * Handles the battle HUD's buttons, the medical kits and the end-of-battle sequences. A button's
 * name goes through ButtonClicked to a routine that clicks, waits and then runs the matching
 * action. GameCompleted and GameFailed act at once on joystick, sound and advertisements, and
 * leave the dialog to a delayed call. The battle, sound and ads objects are looked up at each use,
 * and a missing one is skipped.
 */
#include "battle/game_play_canvas_panel.h"

#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "core/click_routine.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "core/language_codes.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/text/localization.h"
#include "services/ads_manager.h"

ENGINE_REFLECT(GamePlayCanvasPanel) {
  r.field("ref_LoadingScreen", &GamePlayCanvasPanel::ref_LoadingScreen);
  r.field("ref_gameStatusPanel", &GamePlayCanvasPanel::ref_gameStatusPanel);
  r.field("ref_healthText", &GamePlayCanvasPanel::ref_healthText);
  r.op("update_Health", &GamePlayCanvasPanel::update_Health);
  r.op("consume_Health", &GamePlayCanvasPanel::consume_Health);
  r.op("GameCompleted", &GamePlayCanvasPanel::GameCompleted);
  r.op("GameFailed", &GamePlayCanvasPanel::GameFailed);
  r.op("GameComplete", &GamePlayCanvasPanel::GameComplete);
  r.op("GameFail", &GamePlayCanvasPanel::GameFail);
  r.op("ResetTime", &GamePlayCanvasPanel::ResetTime);
  r.op("ButtonClicked", &GamePlayCanvasPanel::ButtonClicked);
}

namespace {
Game_Controller& hub() { return Game_Controller::Instance(); }
GameController* battle() { return hub().ref_gameController.get(); }
Sound_Controller* sound() { return hub().ref_soundController.get(); }
AdsManager* ads() { return AdsManager::Instance.get(); }
}  // namespace

void GamePlayCanvasPanel::Awake() {
  // The menu music stops when a battle begins.
  if (Sound_Controller* s = sound())
    if (s->ref_AudioSourceBG) s->ref_AudioSourceBG->stop();
}

void GamePlayCanvasPanel::Start() {
  update_Health();
  // From here on other code reaches the panel through the hub; resultDialogNote reads its dialogs
  // this way.
  hub().ref_GamePlayCanvas = this;
  engine::Localization::setLanguage(languageCode(keys::read(keys::Language)));
}

void GamePlayCanvasPanel::update_Health() {
  if (ref_healthText) ref_healthText->text = std::to_string(keys::read(keys::Madikit));
}

void GamePlayCanvasPanel::consume_Health() {
  if (Sound_Controller* s = sound()) s->_BtnSound();
  const int kits = keys::read(keys::Madikit);
  GameController* b = battle();
  // A kit is spent only when one is left and the health bar exists and is below full, so a press
  // at full health costs nothing. The button sound has already played by then.
  if (kits < 1 || !b || !b->ref_HealthSlider || b->ref_HealthSlider->fillAmount() >= 1) return;
  b->refil_Health();
  keys::write(keys::Madikit, kits - 1);
  // The label is not bound to the stored count, so it has to be written again after each change.
  update_Health();
}

void GamePlayCanvasPanel::GameCompleted() {
  if (GameController* b = battle()) b->disableJoystick();
  if (Sound_Controller* s = sound()) s->playGameComplete();
  if (AdsManager* a = ads()) {
    a->Show_Vidra_Skippable();
    a->Show_AdmobBannerLeft();
    a->Show_AdmobBannerRight();
    a->Show_AdmobBanner_MediumRectangle();
    a->Show_AdmobBanner_Smart();
  }
  // The delayed call goes by name, so the string must stay equal to the op registered above if the
  // method is renamed.
  invoke("GameComplete", kResultDialogDelay);
}

void GamePlayCanvasPanel::GameFailed() {
  if (GameController* b = battle()) b->disableJoystick();
  if (Sound_Controller* s = sound()) s->playGameFailed();
  if (AdsManager* a = ads()) {
    a->Show_Vidra_Skippable();
    a->Show_Admob_Banner_Panel();
  }
  // Runs GameFail, which opens the loss dialog, once the delay has passed.
  invoke("GameFail", kResultDialogDelay);
}

void GamePlayCanvasPanel::GameComplete() { engine::setActive(ref_gameStatusPanel, GamePlayCanvasPanel::kWinDialog, true); }
void GamePlayCanvasPanel::GameFail() { engine::setActive(ref_gameStatusPanel, GamePlayCanvasPanel::kLossDialog, true); }
void GamePlayCanvasPanel::ResetTime() { engine::Time::setTimeScale(1); }

// The name is taken by value and moved into the routine, whose own copy outlives this call and is
// still valid after the wait.
void GamePlayCanvasPanel::ButtonClicked(std::string name) {
  startRoutine("butttonClick", butttonClick(std::move(name)));
}

engine::Routine GamePlayCanvasPanel::butttonClick(std::string btn_name) {
  co_await clickThenWait();
  if (btn_name == "Pause") pauseBattle();
  else if (btn_name == "Resume") resume();
  else if (btn_name == "Home") home();
  else if (btn_name == "Restart") restart();
  else if (btn_name == "Next") {
    // The only thing "Next" does here is take the banner down.
    if (AdsManager* a = ads()) a->Hide_Admob_Banner_Panel();
  }
}

void GamePlayCanvasPanel::pauseBattle() {
  if (GameController* b = battle()) b->disableJoystick();
  // Stops everything that runs on game time, including a result dialog still waiting for its
  // delay; resume sets the scale back to 1.
  engine::Time::setTimeScale(0);
  engine::setActive(ref_gameStatusPanel, GamePlayCanvasPanel::kPauseDialog, true);
  if (AdsManager* a = ads()) {
    a->Show_Vidra_Skippable();
    a->Show_Admob_Banner_Panel();
  }
}

// Undoes pauseBattle step by step: joystick, time, dialog and banner.
void GamePlayCanvasPanel::resume() {
  if (GameController* b = battle()) b->enableJoysStick();
  engine::Time::setTimeScale(1);
  engine::setActive(ref_gameStatusPanel, GamePlayCanvasPanel::kPauseDialog, false);
  if (AdsManager* a = ads()) a->Hide_Admob_Banner_Panel();
}

void GamePlayCanvasPanel::home() {
  if (AdsManager* a = ads()) a->Show_AdmobInterstitial();
  // Leaving the battle is not done here: this method only activates the loading screen object.
  engine::setActive(ref_LoadingScreen, true);
  if (AdsManager* a = ads()) a->Hide_Admob_Banner_Panel();
}

void GamePlayCanvasPanel::restart() {
  if (AdsManager* a = ads()) {
    a->Hide_Admob_Banner_Panel();
    a->Show_AdmobInterstitial();
  }
  // Reloads the scene that is active now, so no scene name is needed here.
  engine::World::current()->reloadActiveScene();
}
