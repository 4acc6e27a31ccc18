#include "menus/stage/region_battle.h"

#include <algorithm>

#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/audio/audio.h"
#include "services/ads_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(RegionBattleLevel) {}

ENGINE_REFLECT(RegionBattleListener) {}

ENGINE_REFLECT(RegionBattleEnd) {
  r.field("won", &RegionBattleEnd::won);
  r.field("resultsScene", &RegionBattleEnd::resultsScene);
}

void RegionBattleLevel::Awake() {
  // A level below 1 (nothing stored yet) plays level 1.
  Game_Controller::Instance().selected_Level = std::max(1, keys::read(keys::currentLevel));
}

void RegionBattleListener::Awake() {
  engine::GameObject* sound = engine::GameObject::find("SoundController");
  if (auto* listener = sound ? sound->getComponent<engine::AudioListener>() : nullptr) {
    listener->setEnabled(false);  // at once: the camera's own wakes after this
    engine::World::current()->destroy(*listener);
  }
}

void RegionBattleEnd::OnEnable() {
  keys::write(keys::missionComplete, won ? 1 : 0);
  if (GameController* battle = Game_Controller::Instance().ref_gameController.get()) battle->storeScore();
  // The HUD's end-of-battle banners belong to the battle, not to the results.
  if (AdsManager* ads = AdsManager::Instance.get()) ads->Hide_Admob_Banner_Panel();
  engine::Time::setTimeScale(1);
  engine::World::current()->loadScene(resultsScene);
}
