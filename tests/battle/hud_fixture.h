/*
 * Wires a battle and its HUD together by hand and gives tests direct pointers to the parts they
 * act on or check. The constructor makes the objects, fills in the references between them, and
 * runs a single frame last, so that the components register with everything in place. A test then
 * starts from a battle whose dialogs are all closed. The pointers do not own their objects, so one
 * must not be used after its object is destroyed.
 */
#pragma once
// A battle with its HUD, built in code: the battle controller with a health
// bar and joysticks, the HUD panel with its medical-kit counter, the pause,
// win and loss dialogs, a loading screen, and the ads manager over the
// local ad networks.

#include "battle/battle_controller.h"
#include "battle/game_play_canvas_panel.h"
#include "battle/result_panels.h"
#include "core/game_controller.h"
#include "platform/ads/ads.h"
#include "platform/ui/widgets.h"
#include "services/ads_manager.h"
#include "support/game_fixture.h"

class HudTest : public GameTest {
 protected:
  HudTest() {
    ads = &make("AdsManager").addComponent<AdsManager>();
    battle = &make("GameController").addComponent<GameController>();
    health = &make("HealthBar").addComponent<engine::ui::Image>();
    battle->ref_HealthSlider = engine::Ref<engine::ui::Image>(health);
    joystick = &make("Joysticks");
    battle->ref_Joystic = engine::Ref<engine::GameObject>(joystick);
    // The dialogs and the loading screen start inactive, so a test that finds one active knows the
    // code under test opened it.
    pauseDialog = &hidden("PauseDialog");
    winDialog = &hidden("WinDialog");
    auto& complete = winDialog->addComponent<GameCompletePanel>();
    // The reward text is a child of the win dialog, so it becomes visible only together with it.
    rewardText = &make("Reward", winDialog).addComponent<engine::ui::Text>();
    complete.ref_reward = engine::Ref<engine::ui::Text>(rewardText);
    lossDialog = &hidden("LossDialog");
    lossDialog->addComponent<LevelFailedPanel>();
    loadingScreen = &hidden("LoadingScreen");
    kitText = &make("MedkitCount").addComponent<engine::ui::Text>();
    hud = &make("Canvas").addComponent<GamePlayCanvasPanel>();
    // The order is fixed, because the HUD picks a panel by index: pause, win, loss.
    hud->ref_gameStatusPanel = {ref(pauseDialog), ref(winDialog), ref(lossDialog)};
    hud->ref_LoadingScreen = ref(loadingScreen);
    hud->ref_healthText = engine::Ref<engine::ui::Text>(kitText);
    frame();  // first active: registrations
  }

  static engine::Ref<engine::GameObject> ref(engine::GameObject* o) { return engine::Ref<engine::GameObject>(o); }

  engine::GameObject& hidden(const std::string& name) {
    engine::GameObject& o = make(name);
    o.setActive(false);
    return o;
  }

  Game_Controller& hub() { return Game_Controller::Instance(); }
  // Returns the service held by this test's world, so what a test sets on it does not reach a test
  // with another world.
  engine::ads::AdsService& network() { return world.service<engine::ads::AdsService>(); }

  AdsManager* ads = nullptr;
  GameController* battle = nullptr;
  engine::ui::Image* health = nullptr;
  engine::GameObject* joystick = nullptr;
  engine::GameObject* pauseDialog = nullptr;
  engine::GameObject* winDialog = nullptr;
  engine::ui::Text* rewardText = nullptr;
  engine::GameObject* lossDialog = nullptr;
  engine::GameObject* loadingScreen = nullptr;
  engine::ui::Text* kitText = nullptr;
  GamePlayCanvasPanel* hud = nullptr;
};
