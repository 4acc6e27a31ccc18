/*
 * Handles the main menu's clicks, its first-run state and a connection probe. A click starts a
 * routine that plays the sound, waits, then lets act pick the screen, link or dialog by the
 * button's name. The enable flag pairs each hiding with the next showing, so the top bar's button
 * is swapped there and back. Ads, sound and the top bar are optional: each is skipped when its
 * pointer is null.
 */
#include "menus/screens/main_menu_ui.h"

#include <memory>

#include "audio/sound_controller.h"
#include "core/action_handler.h"
#include "core/click_routine.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "core/links.h"
#include "menus/screens/top_bar_ui.h"
#include "platform/log/log.h"
#include "platform/net/ping.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "services/ads_manager.h"

ENGINE_REFLECT(MainMenuUI) {
  r.field("SettingDialouge", &MainMenuUI::SettingDialouge);
  r.field("ExitDialouge", &MainMenuUI::ExitDialouge);
  r.field("removeAdsButton", &MainMenuUI::removeAdsButton);
  r.field("Daily_Panel", &MainMenuUI::Daily_Panel);
  r.field("Video_Dialouge", &MainMenuUI::Video_Dialouge);
  r.op("ButtonClicked", &MainMenuUI::ButtonClicked);
  r.op("showInterstitail", &MainMenuUI::showInterstitail);
}

namespace {
AdsManager* ads() { return AdsManager::Instance.get(); }
}  // namespace

void MainMenuUI::Awake() {
  if (AdsManager* a = ads()) a->Show_AdmobBanner_Smart();
  showRemoveAdsOnFirstRun();
  startRoutine("CheckForConnection", CheckForConnection());
}

// No stored key writes 0 and shows the button, a stored 1 hides it, and a stored 0 leaves it as
// the scene set it.
void MainMenuUI::showRemoveAdsOnFirstRun() {
  if (!keys::present(keys::removeAds.name)) {
    keys::write(keys::removeAds, 0);
    engine::setActive(removeAdsButton, true);
  } else if (keys::read(keys::removeAds) == 1) {
    engine::setActive(removeAdsButton, false);
  }
}

void MainMenuUI::Start() {
  Game_Controller::Instance().ref_MainMenuUI = this;
  engine::setActive(Video_Dialouge, false);
  engine::setActive(SettingDialouge, false);
  engine::setActive(ExitDialouge, false);
  if (Sound_Controller* s = Game_Controller::Instance().ref_soundController.get()) s->Play_backGroundMusic();
}

void MainMenuUI::OnEnable() {
  // The first showing finds false and swaps nothing. Hiding swaps and sets true, so the next
  // showing swaps back and clears it; without the flag, the first showing would put the bar out of
  // step.
  if (!enable) return;
  swapTopBarButton();
  enable = false;
}

void MainMenuUI::OnDisable() {
  swapTopBarButton();
  enable = true;
}

void MainMenuUI::swapTopBarButton() {
  if (TopBarUI* bar = Game_Controller::Instance().ref_TopBarUI.get()) bar->ChangeButton();
}

void MainMenuUI::ButtonClicked(std::string name) { startRoutine("butttonClick", butttonClick(std::move(name))); }

// The name is taken by value because the routine lives on after the caller returns; a reference
// could dangle during the wait.
engine::Routine MainMenuUI::butttonClick(std::string name) {
  // The exit dialog is also opened by the top bar, which has clicked already.
  if (name != "Exit")
    if (Sound_Controller* s = Game_Controller::Instance().ref_soundController.get()) s->_BtnSound();
  co_await engine::WaitForSeconds(kClickWaitSeconds);
  act(name);
}

// Names are matched exactly, and one that fits no case does nothing.
void MainMenuUI::act(const std::string& name) {
  if (name == "Play") return ActionHandler::setUIScreen(2);
  if (name == "MoreApps" || name == "RateUs") {
    engine::log::info(name == "MoreApps" ? "MORE APPS" : "RATE US");
    return links::open("developerPage");
  }
  if (name == "Setting") {
    if (AdsManager* a = ads()) {
      a->Show_Vidra_Skippable();
      a->Show_Admob_Banner_Panel();
    }
    return engine::setActive(SettingDialouge, true);
  }
  if (name == "FreeCoins") return engine::setActive(Video_Dialouge, true);
  if (name == "Exit") return engine::setActive(ExitDialouge, true);
  if (name == "Daily_Reward") return engine::setActive(Daily_Panel, true);
}

// The reply is checked once, after the full 8 s, even if it came early. The outcome is only
// logged.
engine::Routine MainMenuUI::CheckForConnection() {
  const auto ping = std::make_shared<engine::net::Ping>(links::address("pingAddress"));
  const double start = engine::Time::time();
  while (engine::Time::time() < start + kProbeSeconds) co_await engine::WaitForSeconds(kProbeInterval);
  engine::log::info(ping->isDone() ? "Connected!" : "Not Connected!");
}
