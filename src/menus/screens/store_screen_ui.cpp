/*
 * Runs the store screen: presses on tabs, items and dialog buttons each start a routine that
 * awaits clickThenWait before acting. A tab changes the panel, while an item goes to
 * Store_Inventroy::ItemClicked, which calls back popUP_Status to show the outcome. currentpannel
 * is both the panel on display and the category bought from, so panels and inventory categories
 * must keep the same order. Constants::isDialougeScreen follows the result dialog and tells the
 * top bar when to refuse presses.
 */
#include "menus/screens/store_screen_ui.h"

#include <algorithm>

#include "core/click_routine.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "menus/screens/store_inventroy.h"
#include "menus/screens/ui_screens.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/ui/button.h"

ENGINE_REFLECT(Store_ScreenUI) {
  r.field("ref_Btns", &Store_ScreenUI::ref_Btns);
  r.field("ref_Pannles", &Store_ScreenUI::ref_Pannles);
  r.field("Pannels_List", &Store_ScreenUI::Pannels_List);
  r.field("Video_Dialouge", &Store_ScreenUI::Video_Dialouge);
  r.field("congrats_Dialouge_Btns", &Store_ScreenUI::congrats_Dialouge_Btns);
  r.field("not_Enough_Cash_Dialouge_Btns", &Store_ScreenUI::not_Enough_Cash_Dialouge_Btns);
  r.field("IsPurchaseSuccessDialouge", &Store_ScreenUI::IsPurchaseSuccessDialouge);
  r.field("PurchaseDialougeHeading", &Store_ScreenUI::PurchaseDialougeHeading);
  r.field("PurchaseDialougeDescription", &Store_ScreenUI::PurchaseDialougeDescription);
  r.op("ButtonClicked", &Store_ScreenUI::ButtonClicked);
  r.op("SubItemClicked", &Store_ScreenUI::SubItemClicked);
  r.op("BasicButtonClicked", &Store_ScreenUI::BasicButtonClicked);
  r.op("popUP_Status", &Store_ScreenUI::popUP_Status);
  r.op("ChangePannel", &Store_ScreenUI::ChangePannel);
}

namespace {
Game_Controller& hub() { return Game_Controller::Instance(); }
}  // namespace

void Store_ScreenUI::Start() {
  engine::setActive(congrats_Dialouge_Btns, false);
  engine::setActive(not_Enough_Cash_Dialouge_Btns, false);
  hub().ref_Store_ScreenUI = this;
  currentpannel = 0;
  previouspannel = 1;
  // ChangePannel appends the new panel and erases one entry of the previous one. From an empty
  // list, this seed makes the call below go from [0] to [0, 0] and back to [0].
  Pannels_List.push_back(0);
  ChangePannel(0);
}

// A tab index past the list, an empty reference or an object without a Button is passed over
// silently.
void Store_ScreenUI::setTabInteractable(std::size_t tab, bool on) {
  if (tab >= ref_Btns.size() || !ref_Btns[tab]) return;
  if (auto* button = ref_Btns[tab]->getComponent<engine::ui::Button>()) button->interactable = on;
}

void Store_ScreenUI::ChangePannel(int Index) {
  // The shown panel's tab takes no press; every other tab does, so each
  // panel can be reached from each (panel 0 leaves tab 0 off and tab 1 on).
  for (std::size_t tab = 0; tab < ref_Btns.size(); ++tab) setTabInteractable(tab, static_cast<int>(tab) != Index);
  previouspannel = currentpannel;
  // Hiding comes before showing, so choosing the panel already on display leaves it visible; Start
  // relies on this when it calls ChangePannel(0).
  engine::setActive(ref_Pannles, static_cast<std::size_t>(currentpannel), false);
  currentpannel = Index;
  engine::setActive(ref_Pannles, static_cast<std::size_t>(Index), true);
  Pannels_List.push_back(currentpannel);
  // Only the first match goes: moving from panel 0 to 1 turns [0] into [0, 1] and then [1].
  if (auto it = std::find(Pannels_List.begin(), Pannels_List.end(), previouspannel); it != Pannels_List.end())
    Pannels_List.erase(it);
}

// The last purchase picks the button group and the words, on closing as on opening; status only
// decides whether the dialog shows.
void Store_ScreenUI::popUP_Status(bool status) {
  const bool bought = Constants::isValidPurchase;
  engine::setActive(congrats_Dialouge_Btns, bought);
  engine::setActive(not_Enough_Cash_Dialouge_Btns, !bought);
  resultHeading_.show(PurchaseDialougeHeading, bought ? "key_congrats" : "key_notEnoughCash");
  resultMessage_.show(PurchaseDialougeDescription, bought ? "key_boughtIt" : "key_earnCash");
  engine::setActive(IsPurchaseSuccessDialouge, status);
  // The flag must change together with the dialog. Hiding the dialog by another route would leave
  // the top bar refusing presses.
  Constants::isDialougeScreen = status;
}

void Store_ScreenUI::ButtonClicked(int ItemIndex) { startRoutine("tabClick", tabClick(ItemIndex)); }

engine::Routine Store_ScreenUI::tabClick(int index) {
  co_await clickThenWait();
  // Index 2 stands for no panel here: it calls the hub's unlockNextLevel and leaves the shown
  // panel as it is.
  if (index == 2) hub().unlockNextLevel();
  else ChangePannel(index);
}

void Store_ScreenUI::SubItemClicked(int Index) { startRoutine("itemClick", itemClick(Index)); }

engine::Routine Store_ScreenUI::itemClick(int index) {
  co_await clickThenWait();
  // The store is looked up after the wait, so one that went away meanwhile is not used.
  // ItemClicked does the range check on both indices.
  if (Store_Inventroy* store = hub().ref_Store_Inventory.get()) store->ItemClicked(currentpannel, index);
}

void Store_ScreenUI::BasicButtonClicked(std::string name) { startRoutine("dialogClick", dialogClick(std::move(name))); }

// The name is taken by value so that the routine owns it across the wait, after the caller's
// string is gone.
engine::Routine Store_ScreenUI::dialogClick(std::string name) {
  co_await clickThenWait();
  if (name == "Cancel") {
    popUP_Status(false);
  } else if (name == "Store") {
    // Closing first clears Constants::isDialougeScreen, so the top bar answers again on screen 4.
    popUP_Status(false);
    if (UIScreens* screens = hub().ref_UIScreens.get()) screens->setScreen(4);
  } else if (name == "Video") {
    engine::setActive(Video_Dialouge, true);
  }
}
