#pragma once
// Level_SelectionUI: the level screen (screen 2) of the chosen mission. It
// opens as many levels as the player has unlocked there, highlights the
// chosen one with its rewards, and "Next" shows the loading screen that
// starts the battle. Every showing starts again at level 1.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/asset_ref.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/widgets.h"

class Levels_Meta {
  ENGINE_RECORD(Levels_Meta)
  engine::Ref<engine::GameObject> ref_level;  // its button, with an image
  engine::Ref<engine::GameObject> ref_lockImg;
};

class Level_Reward_Texts {
  ENGINE_RECORD(Level_Reward_Texts)
  std::string Name;
  std::string L_Gold_Reward;
  std::string L_Cash_Reward;  // the one shown
  std::string L_Reward_Description;
};

class Level_SelectionUI : public engine::Component {
  ENGINE_COMPONENT(Level_SelectionUI, engine::Component)

  engine::SpriteAsset NormalSprite;
  engine::SpriteAsset ClickedSprite;
  engine::Ref<engine::GameObject> LoadingScreen;
  std::vector<Levels_Meta> ref_total_levels;        // entry n - 1 is level n
  std::vector<Level_Reward_Texts> Rewarded_Texts;   // entry n - 1 is level n
  int availableLevels = 0;
  int selectedMission = 0;
  int LevelClicked = 0;
  int pre_level_Cliked = 0;
  int current_level_Cliked = 0;
  engine::Ref<engine::ui::Text> Level_Gold_Reward;
  engine::Ref<engine::ui::Text> Level_Cash_Reward;
  engine::Ref<engine::ui::Text> Level_Reward_Description;
  int RandText_Index = 0;

  void OnEnable() override;
  void Start() override;

  void ButtonClicked(int levelNO);
  void BasicButtonClick(std::string name);
  int getAvailableLevels(int mission) const;
  void unlockedLevels();
  void changeSprite(int levelno);

 private:
  engine::Routine levelClick(int levelNO);
  engine::Routine basicClick(std::string name);
  void showRewards(int level);
  void setLevelSprite(int level, const engine::SpriteAsset& sprite);
};
