#pragma once
// MainMenuUI: the main menu screen (screen 0) and the dialogs it opens:
// settings, exit, free coins and the daily reward. It also keeps the top
// bar showing Exit while it is visible and Back everywhere else, and sends
// one connectivity probe each time it is created.

#include <string>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class MainMenuUI : public engine::Component {
  ENGINE_COMPONENT(MainMenuUI, engine::Component)

  static constexpr double kProbeSeconds = 8;      // game time the probe waits for its echo
  static constexpr double kProbeInterval = 0.1;   // game time between two looks

  engine::Ref<engine::GameObject> SettingDialouge;
  engine::Ref<engine::GameObject> ExitDialouge;
  engine::Ref<engine::GameObject> removeAdsButton;
  engine::Ref<engine::GameObject> Daily_Panel;
  engine::Ref<engine::GameObject> Video_Dialouge;
  bool enable = false;  // the menu was hidden: the next showing swaps the top bar's Exit and Back

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void ButtonClicked(std::string name);
  void showInterstitail() {}

 private:
  engine::Routine butttonClick(std::string name);
  engine::Routine CheckForConnection();
  void showRemoveAdsOnFirstRun();
  void act(const std::string& name);
  static void swapTopBarButton();
};
