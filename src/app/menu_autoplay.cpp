/*
 * Plays the menus between battles by feeding touches at the centres of buttons. Each Update does
 * at most one thing: it lifts the finger of the last tap, or, once the pause between taps is over,
 * answers a finished battle's dialog or taps the next button of the menu. Which button comes next
 * is read afresh from the objects on screen, so a tap that had no effect is simply tried again.
 */
#include "app/menu_autoplay.h"

#include <algorithm>

#include "app/autoplay.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

ENGINE_REFLECT(MenuAutoPlayer) {
  r.field("tapInterval", &MenuAutoPlayer::tapInterval);
  r.field("settleSeconds", &MenuAutoPlayer::settleSeconds);
}

namespace {
constexpr int kTapFinger = 900;  // apart from the battle bot's fingers

bool shown(const char* path) {
  const engine::GameObject* o = engine::GameObject::find(path);
  return o && o->activeInHierarchy();
}
}  // namespace

std::string MenuAutoPlayer::progressLine() {
  std::string line = "menus: Gold " + std::to_string(keys::read(keys::Gold)) + ", open levels";
  for (int mission = 1; mission <= Game_Controller::Instance().getTotalMissions(); ++mission)
    line += " " + std::to_string(engine::Prefs::getInt(keys::missionLevelsKey(mission), keys::kMissionLevelsAbsent));
  return line;
}

void MenuAutoPlayer::OnDestroy() { engine::log::info(progressLine()); }

void MenuAutoPlayer::Update() {
  // A tap takes two updates, down in one and up in a later one, so the input layer sees a press
  // and then a release.
  if (fingerDown_) return liftFinger();
  waitForNewScene();
  if (!tapDue()) return;
  AutoPlayer* battleBot = gameObject().getComponent<AutoPlayer>();
  // leftBattle_ keeps a battle whose dialog was already answered from being answered again while
  // its scene is still there.
  if (battleBot && !battleBot->summary().empty() && battleBot->battle() && battleBot->battle() != leftBattle_.get())
    return afterBattle(*battleBot);
  if (engine::World::current()->activeScene().name() == "Main_MenuS") onMenu();
}

void MenuAutoPlayer::onMenu() {
  if (shown("Canvas/LoadingScreen")) return;
  // The other games' popup that the banner opens covers the menu: close it first.
  if (shown("Canvas/DailyReward/OtherGames")) {
    tap("Canvas/DailyReward/OtherGames/Panel/Close");
    return;
  }
  if (shown("Canvas/Screens/MainMenu")) {
    tap("Canvas/Screens/MainMenu/Play");
    return;
  }
  if (shown("Canvas/Screens/MissionSelection")) {
    tap("Canvas/Screens/MissionSelection/Mission1");
    return;
  }
  if (shown("Canvas/Screens/LevelSelection")) onLevelScreen();
}

void MenuAutoPlayer::onLevelScreen() {
  Game_Controller& hub = Game_Controller::Instance();
  if (hub.selected_Mission != 1) {
    tap("Canvas/Screens/LevelSelection/Missions");
    return;
  }
  // The clamp keeps the button's name within Level1 to the last level, whatever number is stored.
  const int open = std::clamp(engine::Prefs::getInt(keys::missionLevelsKey(1), keys::kMissionLevelsAbsent), 1,
                              hub.getTotalLevels());
  if (hub.selected_Level != open) tap("Canvas/Screens/LevelSelection/Level" + std::to_string(open));
  else tap("Canvas/Screens/LevelSelection/Next");
}

void MenuAutoPlayer::afterBattle(AutoPlayer& battleBot) {
  GameController* battle = battleBot.battle();
  const bool won = battle && battle->target_count > 0 && battle->enemyDeathCounter >= battle->target_count;
  const std::string dialog = won ? "Canvas/WinDialog/Panel/" : "Canvas/LossDialog/Panel/";
  // battles_ counts lost battles too, so the turn depends on all dialogs answered: a win at count
  // 0 taps "Home", a win at count 1 taps "Next".
  const bool next = won && battles_ % 2 == 1;
  // A dialog not yet on screen changes no counter, so the next update tries again.
  if (!tap(dialog + (next ? "Next" : "Home"))) return;
  ++battles_;
  leftBattle_ = engine::Ref<GameController>(battle);
}

// A player looks at a new screen a moment before the first tap.
void MenuAutoPlayer::waitForNewScene() {
  const std::string& name = engine::World::current()->activeScene().name();
  if (name == sceneName_) return;
  sceneName_ = name;
  // Sets the last tap in the future to stretch the wait: with 1.0 s to settle and 0.4 s between
  // taps it becomes now + 0.6 s, and tapDue holds at now + 1.0 s.
  lastTap_ = engine::Time::realtimeSinceStartup() + static_cast<double>(settleSeconds - tapInterval);
}

bool MenuAutoPlayer::tapDue() const {
  return engine::Time::realtimeSinceStartup() - lastTap_ >= static_cast<double>(tapInterval);
}

// Update has checked the interval before any call gets here. A false result leaves the finger and
// the tap time as they were.
bool MenuAutoPlayer::tap(const std::string& path) {
  engine::GameObject* target = engine::GameObject::find(path);
  engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
  engine::input::Input* in = engine::input::Input::current();
  if (!target || !target->activeInHierarchy() || !ui || !in) return false;
  const engine::ui::Placed* placed = ui->find(*target);
  if (!placed) return false;
  const engine::ui::Rect& r = placed->rect;
  in->touchDown(kTapFinger, {r.x + r.width / 2, r.y + r.height / 2});
  fingerDown_ = true;
  lastTap_ = engine::Time::realtimeSinceStartup();
  lastTapAt_ = {r.x + r.width / 2, r.y + r.height / 2};
  return true;
}

void MenuAutoPlayer::liftFinger() {
  if (engine::input::Input* in = engine::input::Input::current()) in->touchUp(kTapFinger, lastTapAt_);
  fingerDown_ = false;
}
