#pragma once
// MenuController: the whole stage menu of the scene "Menu". The main menu
// with its logo and play button; the strip of seven stage buttons with
// its arrows and a level grid per stage, whose lock overlays cover the
// levels not yet open; the quit dialog; the launch of a level (the stage
// flags and "currentLevel" are stored and the region loader's scene is
// loaded). menu_controller_store.cpp adds the weapons and medical-kit
// stores, menu_controller_settings.cpp the settings panel and the links.
//
// Panels move by the tweens the scene gives them; the operations start
// them and the timed routines below wait between the two halves of a
// transition (game seconds). Buttons that share an operation are told
// apart by their names: "1" … "7" for stages, the level number, "2" … "8"
// for weapons, "1" … "3" for medical packs.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"

namespace engine::net {
class Ping;
}

class MenuController : public engine::Component {
  ENGINE_COMPONENT(MenuController, engine::Component)
  using ObjectRef = engine::Ref<engine::GameObject>;
  using ObjectList = std::vector<ObjectRef>;

  static constexpr int kStages = 7;
  // sceneCounter: which screen the back key acts on.
  static constexpr int kMainMenu = 1, kLevelSelection = 2, kWeaponsStore = 4, kMedicStore = 5;

  ObjectRef cameraUI;  // the UI camera rig that tweenPanel slides
  ObjectRef settingsPanel;
  bool moveSettingsPanelDown = true;  // the settings panel is closed: the next click opens it
  ObjectRef levelsPanel, quitPanel, menuPanel, HealthPanel, storePanel;
  // The controls screen over the settings: while it shows, the back key is
  // its own (it closes itself), and the quit dialog stays shut under it.
  ObjectRef controlsScreen;
  ObjectRef logo, playButton, missionLabel, levelsBG, storeBG, storeWeaponsPanel, storeMedicPanel;
  ObjectRef purchaseCoinsPanel, getCoinsButton, popUp, popup_m, removeAdsButton;
  engine::Ref<engine::ui::ScrollView> levelsScrollView;
  // Element k covers level k + 2 of its stage; level 1 has no overlay.
  ObjectList lockSpritesLevels01, lockSpritesLevels02, lockSpritesLevels03, lockSpritesLevels04,
      lockSpritesLevels05, lockSpritesLevels06, lockSpritesLevels07;
  ObjectList MissionsPanels;  // the level grid of stage s is element s - 1
  int sceneCounter = kMainMenu;
  std::string levelToLoad;
  engine::Ref<engine::ui::Slider> rotationSenstivitySlider;  // 0..1, a tenth of the stored sensitivity
  ObjectRef map01On, map01Off, map02On, map02Off;
  bool mapIsOn = true;
  int currentActiveMissionsPanel = 1;  // the stage whose level grid is shown
  bool isNotFromNextPreviousButtons = false;  // an arrow's stage change waits for levelmethod
  int currentLevelClicked = 0;                // the stage last selected in the strip (0: none yet)
  // Element 0: "owned", element 1: the price.
  ObjectList weapon01Labels, weapon02Labels, weapon03Labels, weapon04Labels, weapon05Labels, weapon06Labels,
      weapon07Labels;
  engine::Ref<engine::ui::Text> pointsLabel, healthLabel;
  ObjectRef test;
  ObjectRef h1, h2, h3;  // purchase marks of the medical offers

  MenuController();
  ~MenuController() override;

  void Awake() override;
  void Start() override;
  void Update() override;

  // --- main menu, strip and grids ---
  void playMethod();
  void backToMenuMethod();
  void backToLevels();
  void levelmethod();
  void nextMethod();
  void previousMethod();
  void levelMissionsMethod01();
  void levelMissionsMethod02();
  void levelMissionsMethod03();
  void levelMissionsMethod04();
  void levelMissionsMethod05();
  void levelMissionsMethod06();
  void levelMissionsMethod07();
  void yesMethod();
  void noMethon();
  void backToRegionMethod();
  void tweenPanel(float fromX, float toX);
  void tweenAlpha(engine::GameObject& object, float fromValue, float toValue, bool setActive);
  void close();
  void lockLevelsMethod();

  // --- stores (menu_controller_store.cpp) ---
  void storeButtonMethod();
  void healthButtonMethod();
  void backToMenuFromStore();
  void backToMenuFromHealth();
  void weaponsStoreMethod();
  void medicKitMethod();
  void getCoinsMethod();
  void backToStoreFromPurchase();
  void closePopUp();
  void closePopUpm();
  void unlockWeapon(int weaponPrice, const ObjectList& currentWeapon, const std::string& unlockedWeaponString);
  void setWeaponLabels(engine::GameObject& weapon);

  // --- settings and links (menu_controller_settings.cpp) ---
  void settingMethod();
  void rotationSenstivitySliderMethod();
  void mapSettingMethod();
  void moreGamesMethod();
  void moreGameMethod();
  void rateUsMethod();
  void otherGame1Method();
  void otherGame2Method();

  // The lock list of stage 1 … 7, and the weapon offers' labels in store order.
  const ObjectList& lockList(int stage) const;
  const ObjectList& weaponLabels(int offer) const;

 private:
  void chooseLevel(int stage);
  void backKey();
  void showPoints();
  void stepStrip(int stage, float targetX);
  void restoreWeaponLabels();
  void restoreMapSetting();
  void showMap(bool on);

  engine::Routine waitaOnPlayButton();
  engine::Routine waitaOnBackToMenuButton();
  engine::Routine waitOnBackToLevels();
  engine::Routine activeMissionsPanel();
  engine::Routine callTheScene();
  engine::Routine waitAndDeactivate(engine::Ref<engine::GameObject> object, bool setActive);
  engine::Routine CheckForConnection();
  engine::Routine waitOnStoreButton();
  engine::Routine waitOnHealthButton();
  engine::Routine waitOnBackToMenu();
  engine::Routine waitOnBackToHealth();
  engine::Routine waitOnGetCoins();
  engine::Routine waitOnBackToStore();
  engine::Routine settingsMoveForward();
  engine::Routine settingsMoveReverse();

  ObjectRef currentGrid() const;
  void hideLogoAndPlay();
  void showLogoAndPlay();
  void leaveStore();  // the first half of both ways out of the stores

  std::unique_ptr<engine::net::Ping> ping_;
};
