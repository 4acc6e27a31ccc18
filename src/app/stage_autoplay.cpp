/*
 * Walks the stage flow by choosing one handler per frame: a live GameController means a battle,
 * otherwise the scene name picks the menu or the results screen. inBattle() keeps copying the
 * battle's figures into members because onResults() runs only when no controller is left to ask.
 * Menu and results clicks all pass through click(), which spaces them by the shared lastClick_.
 */
#include "app/stage_autoplay.h"

#include <algorithm>

#include "app/autoplay.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "menus/stage/menu_controller.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"

ENGINE_REFLECT(StageAutoPlayer) {
  r.field("fires", &StageAutoPlayer::fires);
  r.field("tapInterval", &StageAutoPlayer::tapInterval);
}

namespace {

constexpr const char* kMenu = "Canvas/Panels/Main/";
constexpr int kLevelsPerStage = 5;  // the stage menu's grid

bool shown(const std::string& path) {
  const engine::GameObject* o = engine::GameObject::find(path);
  return o && o->activeInHierarchy();
}

MenuController* stageMenu() {
  engine::GameObject* holder = engine::GameObject::find("MenuController");
  return holder ? holder->getComponent<MenuController>() : nullptr;
}

}  // namespace

std::string StageAutoPlayer::progressLine() {
  std::string line = "stage flow: Points " + std::to_string(keys::read(keys::Points)) + ", HighScore " +
                     std::to_string(keys::read(keys::HighScore)) + ", open levels";
  // A stage with nothing stored is written as 0 here, while onMenu() takes a missing value for
  // stage 1 as 1.
  for (int stage = 1; stage <= keys::kStageCount; ++stage)
    line += " " + std::to_string(engine::Prefs::getInt(keys::stageUnlockedLevelsKey(stage), 0));
  return line;
}

void StageAutoPlayer::OnDestroy() { engine::log::info(progressLine()); }

void StageAutoPlayer::Update() {
  const std::string& scene = world().activeScene().name();
  // Tested before the scene name, so no region scene has to be known by name here.
  if (GameController* battle = Game_Controller::Instance().ref_gameController.get()) return inBattle(*battle);
  if (scene == "Menu") onMenu();
  else if (scene == "GameOver") onResults();
}

void StageAutoPlayer::onMenu() {
  MenuController* menu = stageMenu();
  if (!menu) return;
  if (menu->sceneCounter == MenuController::kMainMenu) {
    click(std::string(kMenu) + "Menu/PlayButton/Play");
    return;
  }
  // The stored count may go beyond the grid: 7 gives level 5, and 0 gives level 1.
  const int open = std::clamp(engine::Prefs::getInt(keys::stageUnlockedLevelsKey(1), 1), 1, kLevelsPerStage);
  // Takes two clicks on different frames: the first opens stage 1's panel, and the level is
  // clicked once the menu reports that panel as active and tapInterval has passed.
  if (menu->currentActiveMissionsPanel != 1) click(std::string(kMenu) + "LevelsPanel/LevelsScrollView/Strip/1");
  else click(std::string(kMenu) + "Grid1/" + std::to_string(open));
}

void StageAutoPlayer::inBattle(GameController& battle) {
  AutoPlayer* fighter = gameObject().getComponent<AutoPlayer>();
  // Added on the battle's first frame and destroyed by onResults(), so no fighter carries its
  // state into the next battle. quitAtEnd is off because the flow goes on to the results screen.
  if (!fighter) {
    fighter = &gameObject().addComponent<AutoPlayer>();
    fighter->fires = fires;
    fighter->quitAtEnd = false;
  }
  // Makes the next results screen write its line again. The figures below are overwritten every
  // frame, so the last battle frame's values remain.
  resultsSeen_ = false;
  kills_ = battle.enemyDeathCounter;
  target_ = battle.target_count;
  level_ = Game_Controller::Instance().selected_Level;
}

void StageAutoPlayer::onResults() {
  // The first frame here only writes the line and clicks nothing. The figures are taken from the
  // fighter before it is destroyed.
  if (!resultsSeen_) {
    resultsSeen_ = true;
    ++battles_;
    std::string figures;  // none when the run began on the results screen
    if (AutoPlayer* fighter = gameObject().getComponent<AutoPlayer>()) {
      figures = ", " + fighter->battleFigures();
      world().destroy(*fighter);
    }
    engine::log::info("stage battle ", battles_, ": level ", level_, ", result ",
                      keys::read(keys::missionComplete) == 1 ? "won" : "lost", ", kills ", kills_, ", target ", target_,
                      figures, ", score ", keys::read(keys::Score), ", Points ", keys::read(keys::Points), ", HighScore ",
                      keys::read(keys::HighScore));
    lastClick_ = engine::Time::time();  // the screen is read before it is left
    return;
  }
  if (shown("Canvas/Results/Next")) click("Canvas/Results/Next");
  else click("Canvas/Results/MainMenu");
}

bool StageAutoPlayer::click(const std::string& path) {
  // Measured in game time: after a click at 10.0 with an interval of 1.5, nothing is clicked
  // before 11.5.
  if (engine::Time::time() - lastClick_ < static_cast<double>(tapInterval)) return false;
  engine::GameObject* target = engine::GameObject::find(path);
  auto* button = target && target->activeInHierarchy() ? target->getComponent<engine::ui::Button>() : nullptr;
  // A button that is missing, hidden or refuses the click leaves lastClick_ alone, so the next
  // frame tries again without a new wait.
  if (!button || !button->click()) return false;
  lastClick_ = engine::Time::time();
  return true;
}
