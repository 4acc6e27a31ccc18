#pragma once
// The hub: components of the menu and battle scenes register here and find
// each other through it; it carries the chosen mission and level and the
// progression rules of the screen-stack menus. Reached through
// Game_Controller::Instance(); lives for the whole run.

#include "core/singleton.h"
#include "platform/core/object.h"

class Template_Settings;
class Sound_Controller;
class Constants;
class UIScreens;
class Mission_SelectionUI;
class Level_SelectionUI;
class Store_Inventroy;
class Store_ScreenUI;
class MainMenuUI;
class TopBarUI;
class GameController;
class UI_helpingHand;
class UI_Theme;
class Language_Handler;
class GamePlayCanvasPanel;

class Game_Controller : public Singleton<Game_Controller> {
  ENGINE_COMPONENT(Game_Controller, engine::Component)

  Game_Controller();

  // Each holds whichever component registered last; users that may outlive
  // it test it first (`if (ref_x)`).
  engine::Ref<Template_Settings> ref_templateSettings;
  engine::Ref<Sound_Controller> ref_soundController;
  engine::Ref<Constants> ref_Constants;
  engine::Ref<UIScreens> ref_UIScreens;
  engine::Ref<Mission_SelectionUI> ref_Mission_SelectionUI;
  engine::Ref<Level_SelectionUI> ref_Level_SelectionUI;
  engine::Ref<Store_Inventroy> ref_Store_Inventory;
  engine::Ref<Store_ScreenUI> ref_Store_ScreenUI;
  engine::Ref<MainMenuUI> ref_MainMenuUI;
  engine::Ref<TopBarUI> ref_TopBarUI;
  engine::Ref<GameController> ref_gameController;
  engine::Ref<UI_helpingHand> ref_UIHelpingHand;
  // Counts of the mission and level lists. The screens set them when first
  // active; until one has, they hold the game's configured counts, so a
  // battle started without the menus still has them (never 0).
  int totalMissions;
  int totalLevels;
  int selected_Mission = 1;  // counted from 1
  int selected_Level = 1;    // counted from 1
  engine::Ref<UI_Theme> ref_UI_Theme_Meta;
  engine::Ref<Language_Handler> ref_Language_Handler;
  engine::Ref<GamePlayCanvasPanel> ref_GamePlayCanvas;

  int getAailableMissions() const;
  int getTotalMissions() const;
  int getTotalLevels() const;
  int getAvailableLevels() const;
  void unlockNextMission();
  void unlockMissionNO(int index);
  // A level was won: opens the next level, or the next mission after the
  // last level of the last open one.
  void unlockNextLevel();
};
