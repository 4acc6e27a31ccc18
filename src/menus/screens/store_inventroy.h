#pragma once
// Store_Inventroy: the economy kept in the preference store (gold, gems,
// armour, medical kits, owned weapons). Every change goes through these
// accessors, which refresh the counters on screen. It keeps no copy: the
// stored values are the only truth, so every reader sees the latest.
//
// A battle may run without the menu scene (and so without a registered
// store): `inventory` below reaches the store while it lives and the stored
// values otherwise, so a battle's reward is paid either way.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace keys {
struct IntKey;
}

class Inventory_subTypes {
  ENGINE_RECORD(Inventory_subTypes)
  std::string inventory_Sub_name;  // a weapon item: the key set to 1 when bought
  engine::Ref<engine::ui::Button> ref_obj;
  engine::Ref<engine::ui::Text> equipped_text;  // the "owned" marker of a weapon item
  engine::Ref<engine::ui::Text> ref_quantityText;
  engine::Ref<engine::ui::Text> ref_priceText;
  int price = 0;     // gold
  int quantity = 0;  // added to the category's key for a consumable item
};

class Inventory_Types {
  ENGINE_RECORD(Inventory_Types)
  std::string inventory_name;
  std::string _PlayerPrefesKey;  // the key consumable items of this category add to
  std::vector<Inventory_subTypes> ref_Inventory_Sub_Types;
};

class Store_Inventroy : public engine::Component {
  ENGINE_COMPONENT(Store_Inventroy, engine::Component)

  class ref_IAP_Meta {
    ENGINE_RECORD(ref_IAP_Meta)
    std::string Product_Name;
    int Product_Price = 0;     // dollars
    int Product_Quantity = 0;  // gold in the pack
  };

  static constexpr int kWeaponsCategory = 1;

  engine::Ref<engine::ui::Text> ref_Armor_Text;
  engine::Ref<engine::ui::Text> ref_Madikit_Text;
  int Parent_Index = 0;
  std::vector<Inventory_Types> ref_Inventory_Types;  // entry 1: the weapons
  std::vector<ref_IAP_Meta> ref_IAP_Data;

  void Start() override;
  void OnEnable() override;

  int Get_Total_Gold() const;
  void Set_Total_Gold(int GoldValue);      // adds max(GoldValue, 0)
  void Consume_Total_Gold(int GoldValue);  // takes max(GoldValue, 0), with no floor
  int Get_Total_Gems() const;
  void Set_Total_Gems(int GemsValue);
  int Get_Armor() const;
  void Set_Armor(int value);
  int Get_Madikit() const;
  void Set_Madikit(int value);
  void Set_Inventory(std::string key, int quantity);  // adds quantity, whatever its sign
  bool isValidPurchase(int price) const;
  void unlockWeapon(std::string unlockedWeaponString);
  int Get_Weapon_Status(int i) const;
  void Set_WeaponsList(int c_Index);
  bool Is_Weapons_Already_Purchased(int c_Index) const;
  // Buys item Child_Index of category Parent_Index for gold and opens the
  // store screen's result dialog (not for a weapon already owned).
  void ItemClicked(int Parent_Index, int Child_Index);

  // Refreshes the top bar (through ActionHandler) and the armour and kit counters.
  void UpdateUI();
  // Owned weapons: button not interactable, marker shown; others the reverse.
  void UpdateGunStatus();

  // The stored value of `key` raised by max(amount, 0).
  static void addStored(const keys::IntKey& key, int amount);

 private:
  // False when nothing is to be said: the weapon is owned already.
  bool buyWeapon(const Inventory_subTypes& item, int index);
  void buyConsumable(const Inventory_Types& category, const Inventory_subTypes& item);
};

namespace inventory {
// Gold through the registered store while it lives, else the stored value.
int gold();
void addGold(int amount);
}  // namespace inventory
