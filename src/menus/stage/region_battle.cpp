#include "menus/stage/region_battle.h"

#include <algorithm>

#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(RegionBattleLevel) {}

ENGINE_REFLECT(RegionBattleEnd) {
  r.field("won", &RegionBattleEnd::won);
  r.field("resultsScene", &RegionBattleEnd::resultsScene);
}

void RegionBattleLevel::Awake() {
  // A level below 1 (nothing stored yet) plays level 1.
  Game_Controller::Instance().selected_Level = std::max(1, keys::read(keys::currentLevel));
}

void RegionBattleEnd::OnEnable() {
  keys::write(keys::missionComplete, won ? 1 : 0);
  if (GameController* battle = Game_Controller::Instance().ref_gameController.get()) battle->storeScore();
  engine::Time::setTimeScale(1);
  engine::World::current()->loadScene(resultsScene);
}
