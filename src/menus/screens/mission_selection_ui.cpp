/*
 * Shows which missions are open, sells the locked ones and passes the chosen one on. Awake reads
 * how many are open, and Start turns that count into the flag and lock picture of each entry, so
 * Awake must run first. A click waits, then either opens screen 2 for an open mission or goes
 * through buy, which ends in a popup. Two repeating timers drive the pictures of the first two
 * missions through showNextPicture.
 */
#include "menus/screens/mission_selection_ui.h"

#include <algorithm>

#include "audio/sound_controller.h"
#include "core/click_routine.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "menus/screens/store_inventroy.h"
#include "menus/screens/ui_screens.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/asset_ref_codec.h"
#include "platform/scene/reflect.h"

ENGINE_REFLECT_RECORD(Missions_Meta) {
  r.field("ref_mission", &Missions_Meta::ref_mission);
  r.field("ref_lockImg", &Missions_Meta::ref_lockImg);
  r.field("is_Available", &Missions_Meta::is_Available);
  r.field("price", &Missions_Meta::price);
  r.field("ref_missionImgs", &Missions_Meta::ref_missionImgs);
}

ENGINE_REFLECT(Mission_SelectionUI) {
  r.field("ref_popUP", &Mission_SelectionUI::ref_popUP);
  r.field("ref_heading", &Mission_SelectionUI::ref_heading);
  r.field("ref_msg", &Mission_SelectionUI::ref_msg);
  r.field("ref_total_missions", &Mission_SelectionUI::ref_total_missions);
  r.op("ButtonClicked", &Mission_SelectionUI::ButtonClicked);
  r.op("Disable_POPUP", &Mission_SelectionUI::Disable_POPUP);
  r.op("changeMissionRenders1", &Mission_SelectionUI::changeMissionRenders1);
  r.op("changeMissionRenders2", &Mission_SelectionUI::changeMissionRenders2);
}

namespace {
Game_Controller& hub() { return Game_Controller::Instance(); }
}  // namespace

void Mission_SelectionUI::Awake() {
  // Capped at the list's length: 9 stored with 5 missions gives 5.
  availableMissions = std::min(keys::read(keys::UnlockedMissions), static_cast<int>(ref_total_missions.size()));
}

void Mission_SelectionUI::Start() {
  hub().ref_Mission_SelectionUI = this;
  hub().totalMissions = static_cast<int>(ref_total_missions.size());
  unlockedMisssions();
  // Called by name, so the strings here must match the ops registered above.
  invokeRepeating("changeMissionRenders2", 2, 4);
  invokeRepeating("changeMissionRenders1", 1, 2);
}

void Mission_SelectionUI::OnEnable() { engine::setActive(ref_popUP, false); }

// With 2 available of 5, entries 0 and 1 open and 2 to 4 show their lock. This overwrites
// is_Available from the scene. A purchase changes its entry directly and leaves availableMissions
// alone.
void Mission_SelectionUI::unlockedMisssions() {
  for (std::size_t i = 0; i < ref_total_missions.size(); ++i) {
    Missions_Meta& m = ref_total_missions[i];
    m.is_Available = static_cast<int>(i) < availableMissions;
    engine::setActive(m.ref_lockImg, !m.is_Available);
  }
}

// Shows the picture at index, then moves index on for the next call. With 3 pictures, index 2
// shows the last and wraps to 0, while a stray 7 is first clamped to 2. The mission counts from 0
// here, unlike missionNO.
void Mission_SelectionUI::showNextPicture(std::size_t mission, int& index) {
  if (mission >= ref_total_missions.size()) return;
  const Missions_Meta& m = ref_total_missions[mission];
  // Must come before the clamp, whose upper bound would be -1 for an empty list, which std::clamp
  // does not allow.
  if (m.ref_missionImgs.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(m.ref_missionImgs.size()) - 1);
  if (auto* image = m.ref_mission ? m.ref_mission->getComponent<engine::ui::Image>() : nullptr)
    image->sprite = m.ref_missionImgs[static_cast<std::size_t>(index)];
  if (++index >= static_cast<int>(m.ref_missionImgs.size())) index = 0;
}

void Mission_SelectionUI::changeMissionRenders1() { showNextPicture(0, ref_render_Index1); }

void Mission_SelectionUI::changeMissionRenders2() { showNextPicture(1, ref_render_Index2); }

void Mission_SelectionUI::ButtonClicked(int missionNO) { startRoutine("missionClick", missionClick(missionNO)); }

engine::Routine Mission_SelectionUI::missionClick(int missionNO) {
  if (Sound_Controller* s = hub().ref_soundController.get()) s->_BtnSound();
  const int index = missionNO - 1;
  co_await engine::WaitForSeconds(kClickWaitSeconds);
  // missionNO counts from 1: with 5 missions, 0 and 6 give indices -1 and 5, and both stop here.
  // buy relies on this check and makes none itself.
  if (index < 0 || index >= static_cast<int>(ref_total_missions.size())) {
    engine::log::warning("Mission_SelectionUI: no mission ", missionNO);
    co_return;
  }
  if (!ref_total_missions[static_cast<std::size_t>(index)].is_Available) {
    // Buying does not enter the mission; the player has to click it again once it is open.
    buy(missionNO);
    co_return;
  }
  // Set before the switch, so the choice is in place when the next screen opens.
  hub().selected_Mission = missionNO;
  if (UIScreens* screens = hub().ref_UIScreens.get()) screens->setScreen(2);
}

void Mission_SelectionUI::buy(int missionNO) {
  Missions_Meta& m = ref_total_missions[static_cast<std::size_t>(missionNO - 1)];
  Store_Inventroy* store = hub().ref_Store_Inventory.get();
  // A missing store ends in the same popup as too little gold, and nothing has been changed by
  // then.
  if (!store || !store->isValidPurchase(m.price))
    return showPopup("key_notEnoughCoins", "key_buyCoinsFirst");
  // Opens the entry on screen at once; unlockMissionNO below passes the unlock to Game_Controller.
  m.is_Available = true;
  engine::setActive(m.ref_lockImg, false);
  store->Consume_Total_Gold(m.price);
  hub().unlockMissionNO(missionNO);
  showPopup("key_congratulation", "key_missionUnlocked");
}

void Mission_SelectionUI::showPopup(const char* headingKey, const char* messageKey) {
  popupHeading_.show(ref_heading, headingKey);
  popupMessage_.show(ref_msg, messageKey);
  engine::setActive(ref_popUP, true);
}

void Mission_SelectionUI::Disable_POPUP() {
  if (Sound_Controller* s = hub().ref_soundController.get()) s->_BtnSound();
  engine::setActive(ref_popUP, false);
}
