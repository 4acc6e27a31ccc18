// MenuController's weapons store and medical-kit store, paid in "Points".

#include <array>

#include "core/keys.h"
#include "menus/stage/menu_controller.h"
#include "menus/stage/panel_tweens.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"
#include "platform/ui/tween.h"

using engine::setActive;
using engine::ui::TweenProperty;
using stage::clickSound;
using stage::forward;
using stage::reverse;

namespace {

// A row's position matters as much as its contents: it decides which button sells the weapon and
// which label list changes, so rows, buttons and lists must be reordered together.
struct WeaponOffer {
  const keys::IntKey& owned;
  int price;  // points
};
// By button name "2" … "8"; the labels are weapon01Labels … weapon07Labels in this order.
const std::array<WeaponOffer, 7> kWeaponOffers{{{keys::unlockedRapture, 2000},
                                                {keys::unlockedM16, 1000},
                                                {keys::unlockedShotGun, 1500},
                                                {keys::unlockedGrenade, 3500},
                                                {keys::unlockA400, 2500},
                                                {keys::unlockMP44, 3000},
                                                {keys::unlockSilencer, 5000}}};
// Button "2" sells row 0 and button "8" row 6.
constexpr int kFirstWeaponButton = 2;

struct MedicOffer {
  int price;  // points
  int kits;   // added to "MedicKits"
  int boost;  // stored as "health"
};
// By button name "1" … "3".
constexpr std::array<MedicOffer, 3> kMedicOffers{{{2500, 1, 1}, {5000, 3, 2}, {10000, 4, 3}}};

// Entry 0 of a label list shows for an owned weapon and entry 1 is hidden from then on; both a
// fresh purchase and the restore of earlier ones go through here.
void showOwned(const MenuController::ObjectList& labels) {
  setActive(labels, 0, true);
  setActive(labels, 1, false);
}

}  // namespace

// The array holds pointers to the members, so the returned reference outlives it and no list is
// copied. An offer outside 0 to 6 is clamped: -1 gives weapon01Labels and 9 gives weapon07Labels.
const MenuController::ObjectList& MenuController::weaponLabels(int offer) const {
  const std::array<const ObjectList*, 7> lists{&weapon01Labels, &weapon02Labels, &weapon03Labels, &weapon04Labels,
                                               &weapon05Labels, &weapon06Labels, &weapon07Labels};
  return *lists[static_cast<std::size_t>(std::clamp(offer, 0, 6))];
}

// Brings the labels in line with the stored purchases. A weapon that is not owned keeps the labels
// the scene gave it.
void MenuController::restoreWeaponLabels() {
  for (std::size_t i = 0; i < kWeaponOffers.size(); ++i) {
    const keys::IntKey& key = kWeaponOffers[i].owned;
    // A key that was never stored is created as 0, and there is nothing to show for it.
    if (!keys::present(key.name)) {
      keys::write(key, 0);
      continue;
    }
    const int owned = keys::read(key);
    keys::write(key, owned);
    if (owned > 0) showOwned(weaponLabels(static_cast<int>(i)));
  }
  keys::write(keys::MedicKits, keys::read(keys::MedicKits));
}

void MenuController::weaponsStoreMethod() {
  const std::optional<int> button = stage::clickedNumber();
  // Names that are not numbers, and numbers outside 2 to 8, buy nothing.
  if (!button || *button < kFirstWeaponButton || *button >= kFirstWeaponButton + static_cast<int>(kWeaponOffers.size()))
    return;
  // Button "4" gives offer 2: the unlockedShotGun row at 1500 points, with weapon03Labels.
  const int offer = *button - kFirstWeaponButton;
  const WeaponOffer& row = kWeaponOffers[static_cast<std::size_t>(offer)];
  // An owned weapon is not charged for a second time.
  if (keys::read(row.owned) > 0) return;
  unlockWeapon(row.price, weaponLabels(offer), std::string(row.owned.name));
}

// Charges the price and records the purchase, or opens the dialog and changes nothing. It does not
// check ownership itself; weaponsStoreMethod does that before calling.
void MenuController::unlockWeapon(int weaponPrice, const ObjectList& currentWeapon, const std::string& unlockedWeaponString) {
  const int points = keys::read(keys::Points);
  // The exact price is enough: 2000 points buy a weapon at 2000 and leave 0.
  if (points < weaponPrice) {
    setActive(popUp, true);
    return;
  }
  keys::write(keys::Points, points - weaponPrice);
  if (pointsLabel) pointsLabel->text = std::to_string(points - weaponPrice);
  // The key arrives by name here, so it is written through Prefs. Any value above 0 counts as
  // owned, both in this store and in StageGrenades.
  engine::Prefs::setInt(unlockedWeaponString, 1);
  showOwned(currentWeapon);
}

// Unlike a weapon, a medical offer has no owned check and can be bought again as long as the
// points last. With 6000 points and 1 kit, button "2" leaves 1000 points, 4 kits and a stored
// "health" of 2.
void MenuController::medicKitMethod() {
  const std::optional<int> button = stage::clickedNumber();
  if (!button || *button < 1 || *button > static_cast<int>(kMedicOffers.size())) return;
  const MedicOffer& row = kMedicOffers[static_cast<std::size_t>(*button - 1)];
  const int points = keys::read(keys::Points);
  if (points < row.price) {
    setActive(popup_m, true);
    return;
  }
  const std::array<const ObjectRef*, 3> marks{&h1, &h2, &h3};
  // The button number minus one picks the object to show, so button "3" turns on h3.
  setActive(*marks[static_cast<std::size_t>(*button - 1)], true);
  keys::write(keys::MedicKits, keys::read(keys::MedicKits) + row.kits);
  keys::write(keys::Points, points - row.price);
  if (pointsLabel) pointsLabel->text = std::to_string(points - row.price);
  // The boost replaces the stored value, while the kits above are added to theirs.
  keys::write(keys::health, row.boost);
}

void MenuController::setWeaponLabels(engine::GameObject& weapon) {
  // The object itself, then its first active descendant (depth first).
  std::vector<engine::GameObject*> order{&weapon};
  // Only direct children are looked at, and the search stops at the first active one.
  for (auto& child : weapon.children())
    if (child->activeSelf()) {
      order.push_back(child.get());
      break;
    }
  order[0]->setActive(true);
  // Without an active child the list holds just the weapon object, so nothing is switched off.
  if (order.size() > 1) order[1]->setActive(false);
}

void MenuController::storeButtonMethod() {
  clickSound();
  startRoutine("waitOnStoreButton", waitOnStoreButton());
  // The counter names the new screen at once, although its panel opens only after the routine's
  // half-second wait.
  sceneCounter = kWeaponsStore;
}

void MenuController::healthButtonMethod() {
  clickSound();
  startRoutine("waitOnHealthButton", waitOnHealthButton());
  sceneCounter = kMedicStore;
}

// A store's "not enough points" dialog belongs to it: leaving the store
// (the back key works while the dialog shows) closes it too.
void MenuController::backToMenuFromStore() {
  closePopUp();
  sceneCounter = kMainMenu;
  startRoutine("waitOnBackToMenu", waitOnBackToMenu());
}

void MenuController::backToMenuFromHealth() {
  closePopUpm();
  sceneCounter = kMainMenu;
  startRoutine("waitOnBackToHealth", waitOnBackToHealth());
}

void MenuController::getCoinsMethod() {
  clickSound();
  // The dialog closes before the purchase panel takes the store's place.
  setActive(popUp, false);
  startRoutine("waitOnGetCoins", waitOnGetCoins());
}

void MenuController::backToStoreFromPurchase() {
  clickSound();
  startRoutine("waitOnBackToStore", waitOnBackToStore());
}

void MenuController::closePopUp() { setActive(popUp, false); }
void MenuController::closePopUpm() { setActive(popup_m, false); }

// The logo and play button leave first; after half a second the store panel is switched on and its
// background and both item panels move in.
engine::Routine MenuController::waitOnStoreButton() {
  hideLogoAndPlay();
  co_await engine::WaitForSeconds(0.5);
  forward(playButton, TweenProperty::Alpha);
  setActive(storePanel, true);
  forward(storeBG, TweenProperty::Alpha);
  forward(storeWeaponsPanel, TweenProperty::Position);
  forward(storeMedicPanel, TweenProperty::Position);
}

// Same steps as waitOnStoreButton, but it opens HealthPanel and leaves the weapons panel where it
// is.
engine::Routine MenuController::waitOnHealthButton() {
  hideLogoAndPlay();
  co_await engine::WaitForSeconds(0.5);
  forward(playButton, TweenProperty::Alpha);
  setActive(HealthPanel, true);
  forward(storeBG, TweenProperty::Alpha);
  forward(storeMedicPanel, TweenProperty::Position);
}

// Shared by both ways out, so it also reverses the weapons panel when only the medical store was
// open. It starts the tweens without waiting; the calling routine waits before it hides its panel.
void MenuController::leaveStore() {
  reverse(playButton, TweenProperty::Alpha);
  reverse(storeBG, TweenProperty::Alpha);
  reverse(storeWeaponsPanel, TweenProperty::Position);
  // The tween is fetched here instead of calling reverse() because its start delay has to be
  // cleared before it plays. A delay set by the scene could otherwise hold the panel back past the
  // caller's half-second wait. The delay stays 0 for later openings too.
  if (engine::ui::Tween* medic = stage::tweenOf(storeMedicPanel, TweenProperty::Position)) {
    medic->startDelay = 0;
    medic->PlayReverse();
  }
}

engine::Routine MenuController::waitOnBackToMenu() {
  leaveStore();
  // Gives the reversed tweens time to play; hiding the panel at once would cut them short.
  co_await engine::WaitForSeconds(0.5);
  setActive(storePanel, false);
  showLogoAndPlay();
}

engine::Routine MenuController::waitOnBackToHealth() {
  leaveStore();
  co_await engine::WaitForSeconds(0.5);
  setActive(HealthPanel, false);
  showLogoAndPlay();
}

// The two store panels play their Alpha tweens but stay active, so waitOnBackToStore can bring
// them back by playing the same tweens in reverse.
engine::Routine MenuController::waitOnGetCoins() {
  forward(storeWeaponsPanel, TweenProperty::Alpha);
  forward(storeMedicPanel, TweenProperty::Alpha);
  setActive(getCoinsButton, false);
  co_await engine::WaitForSeconds(0.5);
  setActive(purchaseCoinsPanel, true);
  forward(purchaseCoinsPanel, TweenProperty::Alpha);
  forward(purchaseCoinsPanel, TweenProperty::Scale);
}

engine::Routine MenuController::waitOnBackToStore() {
  reverse(purchaseCoinsPanel, TweenProperty::Alpha);
  reverse(purchaseCoinsPanel, TweenProperty::Scale);
  co_await engine::WaitForSeconds(0.5);
  // Hidden only after its closing tweens have had their half second.
  setActive(purchaseCoinsPanel, false);
  // The button was deactivated in waitOnGetCoins, so it is made active again before its tween is
  // started.
  setActive(getCoinsButton, true);
  reverse(storeWeaponsPanel, TweenProperty::Alpha);
  reverse(storeMedicPanel, TweenProperty::Alpha);
  reverse(getCoinsButton, TweenProperty::Alpha);
}
