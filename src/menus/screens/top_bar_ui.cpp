/*
 * Shows the stored gold and gems and turns presses on the bar into screen changes. While enabled
 * it listens to ActionHandler::ref_UpdateUI and rereads both values whenever that event is raised.
 * A press is tested against the open dialog in ButtonClicked, then waits in butttonClick and is
 * routed by its name to UIScreens or the main menu.
 */
#include "menus/screens/top_bar_ui.h"

#include "core/action_handler.h"
#include "core/click_routine.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "menus/screens/main_menu_ui.h"
#include "menus/screens/ui_screens.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT(TopBarUI) {
  r.field("BackButton", &TopBarUI::BackButton);
  r.field("ExitButton", &TopBarUI::ExitButton);
  r.field("Gold_text", &TopBarUI::Gold_text);
  r.field("Gems_Text", &TopBarUI::Gems_Text);
  r.op("ButtonClicked", &TopBarUI::ButtonClicked);
  r.op("UpdateTopbar", &TopBarUI::UpdateTopbar);
  r.op("ChangeButton", &TopBarUI::ChangeButton);
}

void TopBarUI::Start() {
  Game_Controller::Instance().ref_TopBarUI = this;
  UpdateTopbar();
}

void TopBarUI::OnEnable() { ActionHandler::ref_UpdateUI.add(this, &TopBarUI::UpdateTopbar); }

// Names the same object and method as the add in OnEnable, so the pair keeps one subscription per
// enabled period.
void TopBarUI::OnDisable() { ActionHandler::ref_UpdateUI.remove(this, &TopBarUI::UpdateTopbar); }

void TopBarUI::ButtonClicked(std::string name) {
  // Tested at the moment of the press; a press accepted here is not tested again after the wait.
  if (Constants::isDialougeScreen) return;
  startRoutine("butttonClick", butttonClick(std::move(name)));
}

engine::Routine TopBarUI::butttonClick(std::string name) {
  co_await clickThenWait();
  Game_Controller& hub = Game_Controller::Instance();
  UIScreens* screens = hub.ref_UIScreens.get();
  // Without a registered UIScreens, the three screen buttons match no branch and do nothing.
  if (name == "Back" && screens) screens->BackPressed();
  else if (name == "Store" && screens) screens->setScreen(3);
  else if (name == "IAP" && screens) screens->setScreen(4);
  else if (name == "Exit")
    if (MainMenuUI* menu = hub.ref_MainMenuUI.get()) menu->ButtonClicked("Exit");
  // "Achivements", "LeaderBoard" and "RemoveAds" carry no action here.
}

void TopBarUI::UpdateTopbar() {
  if (Gold_text) Gold_text->text = std::to_string(keys::read(keys::Gold));
  if (Gems_Text) Gems_Text->text = std::to_string(keys::read(keys::Gems));
}

// A toggle decided by Exit alone: if Exit is showing it is hidden and Back appears, otherwise the
// reverse. A missing Exit counts as hidden, so Back is switched off.
void TopBarUI::ChangeButton() {
  const bool exitShown = ExitButton && ExitButton->activeSelf();
  if (ExitButton) ExitButton->setActive(!exitShown);
  if (BackButton) BackButton->setActive(exitShown);
}
