/*
 * Runs the level choice for one mission. OnEnable resets the choice to level 1, then reads how
 * many levels are open and locks the rest; a click moves the highlight, the rewards and the hub's
 * selected_Level together. "Next" asks for an interstitial and shows the loading screen, so the
 * level to play is whatever the hub holds by then. Level numbers count from 1, list entries from
 * 0.
 */
#include "menus/screens/level_selection_ui.h"

#include "core/click_routine.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "core/rewards.h"
#include "platform/core/random.h"
#include "platform/scene/game_object.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/reflect.h"
#include "platform/store/prefs.h"
#include "platform/text/localization.h"
#include "platform/ui/button.h"
#include "services/ads_manager.h"

ENGINE_REFLECT_RECORD(Levels_Meta) {
  r.field("ref_level", &Levels_Meta::ref_level);
  r.field("ref_lockImg", &Levels_Meta::ref_lockImg);
}

ENGINE_REFLECT_RECORD(Level_Reward_Texts) {
  r.field("Name", &Level_Reward_Texts::Name);
  r.field("L_Gold_Reward", &Level_Reward_Texts::L_Gold_Reward);
  r.field("L_Cash_Reward", &Level_Reward_Texts::L_Cash_Reward);
  r.field("L_Reward_Description", &Level_Reward_Texts::L_Reward_Description);
}

ENGINE_REFLECT(Level_SelectionUI) {
  r.field("NormalSprite", &Level_SelectionUI::NormalSprite);
  r.field("ClickedSprite", &Level_SelectionUI::ClickedSprite);
  r.field("LoadingScreen", &Level_SelectionUI::LoadingScreen);
  r.field("ref_total_levels", &Level_SelectionUI::ref_total_levels);
  r.field("Rewarded_Texts", &Level_SelectionUI::Rewarded_Texts);
  r.field("Level_Gold_Reward", &Level_SelectionUI::Level_Gold_Reward);
  r.field("Level_Cash_Reward", &Level_SelectionUI::Level_Cash_Reward);
  r.field("Level_Reward_Description", &Level_SelectionUI::Level_Reward_Description);
  r.op("ButtonClicked", &Level_SelectionUI::ButtonClicked);
  r.op("BasicButtonClick", &Level_SelectionUI::BasicButtonClick);
}

namespace {
Game_Controller& hub() { return Game_Controller::Instance(); }
}  // namespace

void Level_SelectionUI::OnEnable() {
  // On the very first showing current_level_Cliked is still 0, which setLevelSprite ignores, so
  // only level 1 changes its sprite.
  changeSprite(1);
  // Set at once, so pressing "Next" without picking a level still carries level 1 and not the
  // choice of an earlier showing.
  hub().selected_Level = 1;
  showRewards(1);
  selectedMission = hub().selected_Mission;
  // The mission must be read first, as it picks the stored key, and unlockedLevels then works from
  // the count kept here.
  availableLevels = getAvailableLevels(selectedMission);
  unlockedLevels();
}

void Level_SelectionUI::Start() {
  engine::setActive(LoadingScreen, false);
  pre_level_Cliked = 1;
  current_level_Cliked = 1;
  setLevelSprite(1, ClickedSprite);
  showRewards(1);
  hub().ref_Level_SelectionUI = this;
  // Gives the hub the number of level entries in this scene, which is known once the screen has
  // started.
  hub().totalLevels = static_cast<int>(ref_total_levels.size());
}

int Level_SelectionUI::getAvailableLevels(int mission) const {
  // A mission with nothing stored yet takes the kMissionLevelsAbsent value.
  return engine::Prefs::getInt(keys::missionLevelsKey(mission), keys::kMissionLevelsAbsent);
}

void Level_SelectionUI::unlockedLevels() {
  for (std::size_t i = 0; i < ref_total_levels.size(); ++i) {
    const Levels_Meta& level = ref_total_levels[i];
    // With availableLevels at 3, entries 0 to 2 (levels 1 to 3) are open; 0 locks every entry.
    // Button and lock image take opposite states from the same test, so they can't disagree.
    const bool open = static_cast<int>(i) < availableLevels;
    if (auto* button = level.ref_level ? level.ref_level->getComponent<engine::ui::Button>() : nullptr)
      button->interactable = open;
    engine::setActive(level.ref_lockImg, !open);
  }
}

// The old level gets its normal sprite before the new one is highlighted. In the other order,
// clicking the chosen level again would leave it without a highlight.
void Level_SelectionUI::changeSprite(int levelno) {
  pre_level_Cliked = current_level_Cliked;
  setLevelSprite(current_level_Cliked, NormalSprite);
  current_level_Cliked = levelno;
  setLevelSprite(levelno, ClickedSprite);
}

void Level_SelectionUI::setLevelSprite(int level, const engine::SpriteAsset& sprite) {
  // Levels outside the list are passed over, which lets changeSprite be called while no level has
  // been chosen.
  if (level < 1 || level > static_cast<int>(ref_total_levels.size())) return;
  const Levels_Meta& meta = ref_total_levels[static_cast<std::size_t>(level - 1)];
  if (auto* image = meta.ref_level ? meta.ref_level->getComponent<engine::ui::Image>() : nullptr) image->sprite = sprite;
}

void Level_SelectionUI::showRewards(int level) {
  if (Level_Gold_Reward) Level_Gold_Reward->text = std::to_string(levelGoldReward(level));
  // The gold is computed for the level, but the cash line needs an entry in Rewarded_Texts;
  // without one the label keeps its last text.
  if (Level_Cash_Reward && level >= 1 && level <= static_cast<int>(Rewarded_Texts.size()))
    // The scene names the reward line by its text key.
    Level_Cash_Reward->text = engine::Localization::text(Rewarded_Texts[static_cast<std::size_t>(level - 1)].L_Cash_Reward);
}

void Level_SelectionUI::ButtonClicked(int levelNO) { startRoutine("levelClick", levelClick(levelNO)); }

engine::Routine Level_SelectionUI::levelClick(int levelNO) {
  co_await clickThenWait();
  // Everything changes after the click wait, so highlight, rewards and selected_Level switch in
  // the same step.
  changeSprite(levelNO);
  showRewards(levelNO);
  RandText_Index = engine::Random::rangeInclusive(1, 3);
  LevelClicked = levelNO;
  hub().selected_Level = levelNO;
}

void Level_SelectionUI::BasicButtonClick(std::string name) { startRoutine("basicClick", basicClick(std::move(name))); }

engine::Routine Level_SelectionUI::basicClick(std::string name) {
  co_await clickThenWait();
  // Other names end here, after the wait, with no effect.
  if (name != "Next") co_return;
  if (AdsManager* a = AdsManager::Instance.get()) a->Show_AdmobInterstitial();
  engine::setActive(LoadingScreen, true);
}
