/*
 * Keeps the player's gold, gems, armour, medical kits and weapon ownership in the preference store
 * and carries out purchases against them. A click reaches ItemClicked, which checks both indices,
 * takes the weapon or the consumable path, and then has the store screen present the outcome left
 * in Constants::isValidPurchase. Changes to the counters end in UpdateUI, while the weapon buttons
 * follow only UpdateGunStatus. The functions in namespace inventory use the registered component
 * when there is one and the stored values otherwise.
 */
#include "menus/screens/store_inventroy.h"

#include <algorithm>

#include "core/action_handler.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "menus/screens/store_screen_ui.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/store/prefs.h"

ENGINE_REFLECT_RECORD(Inventory_subTypes) {
  r.field("inventory_Sub_name", &Inventory_subTypes::inventory_Sub_name);
  r.field("ref_obj", &Inventory_subTypes::ref_obj);
  r.field("equipped_text", &Inventory_subTypes::equipped_text);
  r.field("ref_quantityText", &Inventory_subTypes::ref_quantityText);
  r.field("ref_priceText", &Inventory_subTypes::ref_priceText);
  r.field("price", &Inventory_subTypes::price);
  r.field("quantity", &Inventory_subTypes::quantity);
}

ENGINE_REFLECT_RECORD(Inventory_Types) {
  r.field("inventory_name", &Inventory_Types::inventory_name);
  r.field("_PlayerPrefesKey", &Inventory_Types::_PlayerPrefesKey);
  r.field("ref_Inventory_Sub_Types", &Inventory_Types::ref_Inventory_Sub_Types);
}

ENGINE_REFLECT_RECORD(Store_Inventroy::ref_IAP_Meta) {
  r.field("Product_Name", &ref_IAP_Meta::Product_Name);
  r.field("Product_Price", &ref_IAP_Meta::Product_Price);
  r.field("Product_Quantity", &ref_IAP_Meta::Product_Quantity);
}

ENGINE_REFLECT(Store_Inventroy) {
  r.field("ref_Armor_Text", &Store_Inventroy::ref_Armor_Text);
  r.field("ref_Madikit_Text", &Store_Inventroy::ref_Madikit_Text);
  r.field("Parent_Index", &Store_Inventroy::Parent_Index);
  r.field("ref_Inventory_Types", &Store_Inventroy::ref_Inventory_Types);
  r.field("ref_IAP_Data", &Store_Inventroy::ref_IAP_Data);
  r.op("Set_Total_Gold", &Store_Inventroy::Set_Total_Gold);
  r.op("Consume_Total_Gold", &Store_Inventroy::Consume_Total_Gold);
  r.op("Set_Total_Gems", &Store_Inventroy::Set_Total_Gems);
  r.op("Set_Armor", &Store_Inventroy::Set_Armor);
  r.op("Set_Madikit", &Store_Inventroy::Set_Madikit);
  r.op("unlockWeapon", &Store_Inventroy::unlockWeapon);
  r.op("Set_WeaponsList", &Store_Inventroy::Set_WeaponsList);
  r.op("UpdateUI", &Store_Inventroy::UpdateUI);
  r.op("UpdateGunStatus", &Store_Inventroy::UpdateGunStatus);
}

// Until this registers the component, the store screen's itemClick cannot reach it and
// inventory::gold and addGold work on the stored values directly.
void Store_Inventroy::Start() {
  Game_Controller::Instance().ref_Store_Inventory = this;
  UpdateUI();
}

// Buttons and markers are derived from the stored statuses again at each enabling, so a weapon
// gained while the component was disabled shows as owned.
void Store_Inventroy::OnEnable() { UpdateGunStatus(); }

// With 100 stored, an amount of 50 leaves 150 and an amount of -30 leaves 100. It refreshes no
// counter, so callers with a live component follow it with UpdateUI; being static, it also serves
// addGold when no component is registered.
void Store_Inventroy::addStored(const keys::IntKey& key, int amount) {
  keys::write(key, keys::read(key) + std::max(amount, 0));
}

int Store_Inventroy::Get_Total_Gold() const { return keys::read(keys::Gold); }

void Store_Inventroy::Set_Total_Gold(int GoldValue) {
  addStored(keys::Gold, GoldValue);
  UpdateUI();
}

// The caller must compare the balance first, as buyWeapon and buyConsumable do: taking 50 from 30
// stores -20.
void Store_Inventroy::Consume_Total_Gold(int GoldValue) {
  keys::write(keys::Gold, keys::read(keys::Gold) - std::max(GoldValue, 0));
  UpdateUI();
}

int Store_Inventroy::Get_Total_Gems() const { return keys::read(keys::Gems); }

void Store_Inventroy::Set_Total_Gems(int GemsValue) {
  addStored(keys::Gems, GemsValue);
  UpdateUI();
}

int Store_Inventroy::Get_Armor() const { return keys::read(keys::Armor); }

void Store_Inventroy::Set_Armor(int value) {
  addStored(keys::Armor, value);
  UpdateUI();
}

int Store_Inventroy::Get_Madikit() const { return keys::read(keys::Madikit); }

void Store_Inventroy::Set_Madikit(int value) {
  addStored(keys::Madikit, value);
  UpdateUI();
}

namespace {
// What a reader of `key` gets while it is absent: the game's own default
// for a key it knows (one free medical kit), else 0.
int absentValueOf(std::string_view key) {
  // The catalogue mixes key types; get_if yields null for an entry that is not an IntKey, so only
  // integer keys can match by name.
  for (const keys::AnyKey& known : keys::catalogue())
    if (const auto* k = std::get_if<keys::IntKey>(&known); k && k->name == key) return k->absent;
  return 0;
}
}  // namespace

// The key comes as text from the category's data, so its default has to be looked up by name.
// Without that, the first purchase would swallow the default: for an absent key that reads as 1,
// adding 5 must store 6, not 5.
void Store_Inventroy::Set_Inventory(std::string key, int quantity) {
  engine::Prefs::setInt(key, engine::Prefs::getInt(key, absentValueOf(key)) + quantity);
  UpdateUI();
}

// A balance equal to the price is enough. This only asks; the flag of the same name in Constants
// is set by the two buy methods.
bool Store_Inventroy::isValidPurchase(int price) const { return Get_Total_Gold() >= price; }

void Store_Inventroy::unlockWeapon(std::string unlockedWeaponString) { engine::Prefs::setInt(unlockedWeaponString, 1); }

int Store_Inventroy::Get_Weapon_Status(int i) const {
  return engine::Prefs::getInt(keys::weaponSubItemKey(i), keys::kWeaponSubItemAbsent);
}

void Store_Inventroy::Set_WeaponsList(int c_Index) { engine::Prefs::setInt(keys::weaponSubItemKey(c_Index), 1); }

// Any status but 0 counts as purchased, here and in buyWeapon, whereas UpdateGunStatus shows as
// owned only a status of 1, the value Set_WeaponsList writes.
bool Store_Inventroy::Is_Weapons_Already_Purchased(int c_Index) const { return Get_Weapon_Status(c_Index) != 0; }

void Store_Inventroy::ItemClicked(int Parent_Index, int Child_Index) {
  // The order of the tests matters: Parent_Index has to be proved in range before it may index the
  // vector whose size bounds Child_Index.
  const bool known = Parent_Index >= 0 && Parent_Index < static_cast<int>(ref_Inventory_Types.size()) &&
                     Child_Index >= 0 &&
                     Child_Index < static_cast<int>(ref_Inventory_Types[static_cast<std::size_t>(Parent_Index)]
                                                        .ref_Inventory_Sub_Types.size());
  if (!known) return engine::log::warning("Store_Inventroy: no item ", Child_Index, " in category ", Parent_Index);
  const Inventory_Types& category = ref_Inventory_Types[static_cast<std::size_t>(Parent_Index)];
  const Inventory_subTypes& item = category.ref_Inventory_Sub_Types[static_cast<std::size_t>(Child_Index)];
  if (Parent_Index == kWeaponsCategory) {
    // A false result ends the click without a dialog. Too little gold returns true, so that the
    // dialog can say so.
    if (!buyWeapon(item, Child_Index)) return;
  } else {
    buyConsumable(category, item);
  }
  // Comes last because popUP_Status reads Constants::isValidPurchase, which both paths have set by
  // now. Without a registered screen the purchase stands and no dialog opens.
  if (Store_ScreenUI* screen = Game_Controller::Instance().ref_Store_ScreenUI.get()) screen->popUP_Status(true);
}

// The return value says whether to open the dialog, and Constants::isValidPurchase says which one.
// For a price of 500, a balance of 499 returns true with the flag false, and a balance of 500 buys
// and leaves 0.
bool Store_Inventroy::buyWeapon(const Inventory_subTypes& item, int index) {
  // Tested before the gold, so an owned weapon is not charged again and the flag keeps its earlier
  // value.
  if (Get_Weapon_Status(index) != 0) return false;
  if (Get_Total_Gold() < item.price) {
    Constants::isValidPurchase = false;
    return true;
  }
  engine::log::info("purchased successfully");
  Set_WeaponsList(index);
  Consume_Total_Gold(item.price);
  // The item's own key is written beside the one built from its index; an item without a name has
  // no such key.
  if (!item.inventory_Sub_name.empty()) engine::Prefs::setInt(item.inventory_Sub_name, 1);
  Constants::isValidPurchase = true;
  // Consume_Total_Gold has refreshed the counters but not the weapon list, so the bought item's
  // button and marker need this call.
  UpdateGunStatus();
  return true;
}

// The price is for the whole pack, not for each unit: with 450 gold, a price of 200 and a quantity
// of 5, the balance falls to 250 and the category's key rises by 5.
void Store_Inventroy::buyConsumable(const Inventory_Types& category, const Inventory_subTypes& item) {
  if (Get_Total_Gold() < item.price) {
    Constants::isValidPurchase = false;
    return;
  }
  Consume_Total_Gold(item.price);
  Set_Inventory(category._PlayerPrefesKey, item.quantity);
  Constants::isValidPurchase = true;
}

void Store_Inventroy::UpdateUI() {
  ActionHandler::Update_UI();
  if (ref_Armor_Text) ref_Armor_Text->text = std::to_string(Get_Armor());
  if (ref_Madikit_Text) ref_Madikit_Text->text = std::to_string(Get_Madikit());
}

// An item's position in the list is also the index its ownership is stored under, so reordering
// the weapons in the scene data would move ownership from one weapon to another.
void Store_Inventroy::UpdateGunStatus() {
  // The weapons are entry 1, so a list of none or one category has nothing to update.
  if (static_cast<int>(ref_Inventory_Types.size()) <= kWeaponsCategory) return;
  const auto& weapons = ref_Inventory_Types[kWeaponsCategory].ref_Inventory_Sub_Types;
  for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
    const Inventory_subTypes& item = weapons[static_cast<std::size_t>(i)];
    const bool owned = Get_Weapon_Status(i) == 1;
    if (item.ref_obj) item.ref_obj->interactable = !owned;
    if (item.equipped_text) item.equipped_text->gameObject().setActive(owned);
  }
}

namespace inventory {

int gold() {
  if (Store_Inventroy* store = Game_Controller::Instance().ref_Store_Inventory.get()) return store->Get_Total_Gold();
  return keys::read(keys::Gold);
}

void addGold(int amount) {
  // The return keeps the two ways apart; falling through to addStored would add the amount twice.
  if (Store_Inventroy* store = Game_Controller::Instance().ref_Store_Inventory.get()) return store->Set_Total_Gold(amount);
  Store_Inventroy::addStored(keys::Gold, amount);
}

}  // namespace inventory
