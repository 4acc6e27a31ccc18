#include "battle/game_play_canvas_panel.h"

#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/text/localization.h"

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
}

namespace {
Game_Controller& hub() { return Game_Controller::Instance(); }

const char* languageCode(int index) {
  static const char* const codes[] = {"en", "zh-CN", "nl", "ja"};
  return index >= 0 && index < 4 ? codes[index] : "en";
}
}  // namespace

void GamePlayCanvasPanel::Awake() {
  // The menu music stops when a battle begins.
  if (Sound_Controller* sound = hub().ref_soundController.get())
    if (sound->ref_AudioSourceBG) sound->ref_AudioSourceBG->stop();
}

void GamePlayCanvasPanel::Start() {
  update_Health();
  hub().ref_GamePlayCanvas = this;
  engine::Localization::setLanguage(languageCode(keys::read(keys::Language)));
}

void GamePlayCanvasPanel::update_Health() {
  if (ref_healthText) ref_healthText->text = std::to_string(keys::read(keys::Madikit));
}

void GamePlayCanvasPanel::consume_Health() {
  if (Sound_Controller* sound = hub().ref_soundController.get()) sound->_BtnSound();
  const int kits = keys::read(keys::Madikit);
  GameController* battle = hub().ref_gameController.get();
  if (kits < 1 || !battle || !battle->ref_HealthSlider || battle->ref_HealthSlider->fillAmount() >= 1) return;
  battle->refil_Health();
  keys::write(keys::Madikit, kits - 1);
  update_Health();
}

void GamePlayCanvasPanel::GameCompleted() {
  if (GameController* battle = hub().ref_gameController.get()) battle->disableJoystick();
  if (Sound_Controller* sound = hub().ref_soundController.get()) sound->playGameComplete();
  invoke("GameComplete", 3);
}

void GamePlayCanvasPanel::GameFailed() {
  if (GameController* battle = hub().ref_gameController.get()) battle->disableJoystick();
  if (Sound_Controller* sound = hub().ref_soundController.get()) sound->playGameFailed();
  invoke("GameFail", 3);
}

void GamePlayCanvasPanel::GameComplete() { engine::setActive(ref_gameStatusPanel, 1, true); }
void GamePlayCanvasPanel::GameFail() { engine::setActive(ref_gameStatusPanel, 2, true); }
void GamePlayCanvasPanel::ResetTime() { engine::Time::setTimeScale(1); }
