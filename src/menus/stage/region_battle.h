#pragma once
// How a region battle joins the stage flow.
//
// RegionBattleLevel: the battle plays the level the stage menu stored
// ("currentLevel"): the hub's selected_Level is set from it on creation,
// before the battle controller draws its kill target.
//
// RegionBattleListener: the battle is heard from the player's camera. The
// listener the region loader gave the persistent "SoundController" object
// goes as the battle wakes (two listeners would leave the camera deaf);
// the stage menu and the results screen give it one again.
//
// RegionBattleEnd: on the objects that the HUD shows 3 s after a battle
// ends (its win and loss entries). Shown, it stores "missionComplete" (1 for
// a win) and the battle's "Score", puts the HUD's banners away and loads
// the results scene.

#include <string>

#include "platform/scene/component.h"

class RegionBattleLevel : public engine::Component {
  ENGINE_COMPONENT(RegionBattleLevel, engine::Component)
  void Awake() override;
};

class RegionBattleListener : public engine::Component {
  ENGINE_COMPONENT(RegionBattleListener, engine::Component)
  void Awake() override;
};

class RegionBattleEnd : public engine::Component {
  ENGINE_COMPONENT(RegionBattleEnd, engine::Component)
  bool won = false;
  std::string resultsScene = "GameOver";

  void OnEnable() override;
};
