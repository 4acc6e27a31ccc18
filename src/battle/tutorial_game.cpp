#include "battle/tutorial_game.h"

#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/core/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(Tutorial_Game) {
  r.field("ref_screen", &Tutorial_Game::ref_screen);
  r.field("rf_skip_btn", &Tutorial_Game::rf_skip_btn);
  r.field("ref_tutorials", &Tutorial_Game::ref_tutorials);
  r.field("ref_audioS", &Tutorial_Game::ref_audioS);
  r.field("fadeImg", &Tutorial_Game::fadeImg);
  r.field("txt", &Tutorial_Game::txt);
  r.op("EnablePlayButton", &Tutorial_Game::EnablePlayButton);
  r.op("show_tutorial2", &Tutorial_Game::show_tutorial2);
  r.op("showTutorial2", &Tutorial_Game::showTutorial2);
  r.op("startGame", &Tutorial_Game::startGame);
  r.op("dsiableTotiral2", &Tutorial_Game::dsiableTotiral2);
  r.op("skipTutorials", &Tutorial_Game::skipTutorials);
}

void Tutorial_Game::Start() {
  const int line = engine::Random::rangeInclusive(0, static_cast<int>(story.size()) - 1);
  startRoutine("PlayText", PlayText(line));
}

engine::Routine Tutorial_Game::PlayText(int indx) {
  const std::string line = story[static_cast<std::size_t>(indx)];
  for (char letter : line) {
    co_await engine::WaitForSeconds(0.08);
    if (!over() && txt) txt->text += letter;
  }
  co_await engine::WaitForSeconds(1);
  EnablePlayButton();
}

// A line typed on after the battle started must not bring the skip button
// back: pressing it would start the battle again.
void Tutorial_Game::EnablePlayButton() {
  if (!over()) engine::setActive(rf_skip_btn, true);
}

void Tutorial_Game::fadeScreen() {
  if (ref_screen) ref_screen->startRoutine("DoFade", ref_screen->DoFade());
}

void Tutorial_Game::startBattle() {
  if (GameController* battle = Game_Controller::Instance().ref_gameController.get()) battle->set_basic_Stuff();
}

void Tutorial_Game::show_tutorial2() {
  if (over()) return;
  fadeScreen();
  invoke("showTutorial2", 3);
}

void Tutorial_Game::showTutorial2() {
  if (over()) return;
  engine::setActive(ref_tutorials, 0, false);
  if (ref_screen) ref_screen->fadeIn = true;
  fadeScreen();
  engine::setActive(ref_tutorials, 1, true);
  invoke("startGame", 5);
}

void Tutorial_Game::startGame() {
  if (txt) txt->text.clear();
  if (over()) return;
  invoke("dsiableTotiral2", 3);
  if (ref_screen) ref_screen->fadeIn = false;
  fadeScreen();
}

void Tutorial_Game::dsiableTotiral2() {
  if (over()) return;
  ended_ = true;
  engine::setActive(rf_skip_btn, false);
  startBattle();
  engine::setActive(ref_tutorials, 1, false);
}

void Tutorial_Game::skipTutorials() {
  if (over()) return;  // the battle has started already
  if (txt) txt->text.clear();
  if (ref_screen) ref_screen->fadeIn = false;
  tutorialSkipped = true;
  if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get()) sound->_BtnSound();
  startBattle();
  engine::setActive(rf_skip_btn, false);
  if (fadeImg) fadeImg->color = engine::Color{0, 0, 0, 0};
}
