/*
 * Runs the tutorial before a battle as a chain of timed steps beside a typed story line.
 * show_tutorial2() leads after 3 s to showTutorial2(), after 5 s more to startGame() and after
 * another 3 s to dsiableTotiral2(), which starts the battle; skipTutorials() takes the short way.
 * Delayed steps are not cancelled by a skip: each checks over() when it comes due and then does
 * nothing further to the screen or the battle.
 */
#include "battle/tutorial_game.h"

#include <algorithm>
#include <string>

#include "audio/sound_controller.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "menus/screens/ui_theme.h"
#include "platform/core/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/text/characters.h"
#include "platform/text/localization.h"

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

namespace {
constexpr int kStoryLines = 5;
std::string storyKey(int line) { return "key_story" + std::to_string(line); }
}  // namespace

void Tutorial_Game::OnEnable() { UI_Theme::ref_Language_UI_Theme.add(this, &Tutorial_Game::retypeStory); }

void Tutorial_Game::OnDisable() { UI_Theme::ref_Language_UI_Theme.remove(this, &Tutorial_Game::retypeStory); }

void Tutorial_Game::Start() {
  readStory();
  // Both ends are included, hence the -1: five lines give 0 to 4.
  const int line = engine::Random::rangeInclusive(0, static_cast<int>(story.size()) - 1);
  startRoutine("PlayText", PlayText(line));
}

void Tutorial_Game::readStory() {
  story.clear();
  for (int line = 0; line < kStoryLines; ++line) story.push_back(engine::Localization::text(storyKey(line)));
}

std::size_t Tutorial_Game::letterCount(int line) const {
  return engine::characters(story[static_cast<std::size_t>(line)]).size();
}

// By character, not byte, so a letter of any script shows whole; the line
// is read anew at each letter, as a change of language may replace it.
engine::Routine Tutorial_Game::PlayText(int indx) {
  if (story.empty()) readStory();
  typedLine_ = indx;
  shownFrom_ = shownTo_ = 0;
  // The count is taken anew each time, since a change of language can make the line longer or
  // shorter while it is being typed. A line of 50 letters takes 4 s, and the button follows 1 s
  // later.
  for (std::size_t k = 0; k < letterCount(indx); ++k) {
    co_await engine::WaitForSeconds(0.08);
    // Checked again after the wait: the line may have become shorter meanwhile, and `k` would then
    // lie past its end.
    if (over() || !txt || k >= letterCount(indx)) continue;
    txt->text += engine::characters(story[static_cast<std::size_t>(indx)])[k];
    shownTo_ = k + 1;
  }
  co_await engine::WaitForSeconds(1);
  EnablePlayButton();
}

void Tutorial_Game::retypeStory() {
  readStory();
  if (typedLine_ < 0 || !txt) return;
  const auto letters = engine::characters(story[static_cast<std::size_t>(typedLine_)]);
  txt->text.clear();
  // Positions carry over between languages by character count. With 10 to 25 shown and a new line
  // of 20 characters, characters 10 to 19 appear; a new line of 10 or fewer leaves the text empty
  // until typing goes on.
  for (std::size_t k = shownFrom_; k < std::min(shownTo_, letters.size()); ++k) txt->text += letters[k];
}

void Tutorial_Game::clearText() {
  if (txt) txt->text.clear();
  // Typing may continue after this, so the shown part now begins where it stopped. Without this
  // step retypeStory() would bring the cleared letters back.
  shownFrom_ = shownTo_;
}

// A line typed on after the battle started must not bring the skip button
// back: pressing it would start the battle again.
void Tutorial_Game::EnablePlayButton() {
  if (!over()) engine::setActive(rf_skip_btn, true);
}

void Tutorial_Game::fadeScreen() {
  // DoFade() takes its direction from the fader's `fadeIn`, so callers that want a certain
  // direction set it beforehand.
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

// Does not start the battle yet: it clears the story text and fades to the colour, and the battle
// follows in dsiableTotiral2().
void Tutorial_Game::startGame() {
  clearText();
  if (over()) return;
  invoke("dsiableTotiral2", 3);
  if (ref_screen) ref_screen->fadeIn = false;
  fadeScreen();
}

void Tutorial_Game::dsiableTotiral2() {
  if (over()) return;
  // Set before startBattle(), so that from here on a skip returns at once and the battle is not
  // started twice.
  ended_ = true;
  engine::setActive(rf_skip_btn, false);
  startBattle();
  engine::setActive(ref_tutorials, 1, false);
}

void Tutorial_Game::skipTutorials() {
  if (over()) return;  // the battle has started already
  clearText();
  // No fadeScreen() here: if this changes the flag, the fader's own Update() starts the fade.
  if (ref_screen) ref_screen->fadeIn = false;
  tutorialSkipped = true;
  if (Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get()) sound->_BtnSound();
  startBattle();
  engine::setActive(rf_skip_btn, false);
  if (fadeImg) fadeImg->color = engine::Color{0, 0, 0, 0};
}
