// Store_Inventroy's accessors over the stored economy, its counters and
// weapon items, and the battle's way to it.

#include <gtest/gtest.h>

#include "core/action_handler.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "menus/screens/store_inventroy.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "support/game_fixture.h"

namespace {

// Fixture that builds the store component and its two counter texts by hand, with no scene loaded.
// The text references are set before frame(), because the counters are first written during that
// frame: the first test finds "0" and "1" there without having called a setter.
class StoreTest : public GameTest {
 protected:
  StoreTest() {
    store = &make("Store").addComponent<Store_Inventroy>();
    armor = &make("Armor").addComponent<engine::ui::Text>();
    kits = &make("Kits").addComponent<engine::ui::Text>();
    store->ref_Armor_Text = engine::Ref<engine::ui::Text>(armor);
    store->ref_Madikit_Text = engine::Ref<engine::ui::Text>(kits);
    frame();
  }
  Store_Inventroy* store = nullptr;
  engine::ui::Text* armor = nullptr;
  engine::ui::Text* kits = nullptr;
  // Counts the ref_UpdateUI notices; it stays at zero unless a test subscribes to them.
  int refreshes = 0;
};

TEST_F(StoreTest, AFreshInstallShowsNoArmourAndOneKit) {
  EXPECT_EQ(Game_Controller::Instance().ref_Store_Inventory.get(), store);
  EXPECT_EQ(armor->text, "0");
  EXPECT_EQ(kits->text, "1");
  EXPECT_EQ(store->Get_Total_Gold(), 0);
}

TEST_F(StoreTest, SetOperationsAddOnlyPositiveAmountsAndRefreshTheCounters) {
  // Plain functions rather than member pointers: under gcc 12's vptr check
  // the call through a member pointer here read a null object, a fault of
  // the instrumented code, not of the store.
  using Set = void (*)(Store_Inventroy&, int);
  using Get = int (*)(const Store_Inventroy&);
  const Set addGold = [](Store_Inventroy& s, int n) { s.Set_Total_Gold(n); };
  const Set consumeGold = [](Store_Inventroy& s, int n) { s.Consume_Total_Gold(n); };
  const Get gold = [](const Store_Inventroy& s) { return s.Get_Total_Gold(); };
  // Each row seeds the stored values with start, passes amount to set, and expects get to return
  // after. Non-positive amounts are ignored: gold 10 with 5 gives 15, but 10 with -5 stays 10, and
  // consuming -4 leaves 10 as well.
  struct Case {
    Set set;
    Get get;
    int start, amount, after;
  } cases[] = {
      {addGold, gold, 10, 5, 15},
      {addGold, gold, 10, -5, 10},
      {[](Store_Inventroy& s, int n) { s.Set_Total_Gems(n); }, [](const Store_Inventroy& s) { return s.Get_Total_Gems(); }, 0, 3, 3},
      {[](Store_Inventroy& s, int n) { s.Set_Armor(n); }, [](const Store_Inventroy& s) { return s.Get_Armor(); }, 2, 0, 2},
      {[](Store_Inventroy& s, int n) { s.Set_Madikit(n); }, [](const Store_Inventroy& s) { return s.Get_Madikit(); }, 1, 2, 3},
      {consumeGold, gold, 10, 15, -5},  // no floor
      {consumeGold, gold, 10, -4, 10},
  };
  // The handler captures this fixture, so it has to be removed before the test ends and the
  // fixture is destroyed.
  ActionHandler::ref_UpdateUI.add(this, [this] { ++refreshes; });
  for (const Case& c : cases) {
    // Seeding writes the prefs directly and covers all four keys, so a row need not say which key
    // its setter uses.
    for (const char* key : {"Gold", "Gems", "Armor", "Madikit"}) engine::Prefs::setInt(key, c.start);
    // Reset after the seeding so that the count covers just the one setter call below.
    refreshes = 0;
    c.set(*store, c.amount);
    EXPECT_EQ(c.get(*store), c.after) << c.start << " and " << c.amount;
    // Rows whose amount is ignored expect one notice too: the refresh does not depend on the value
    // having changed.
    EXPECT_EQ(refreshes, 1) << "the top bar is told";
  }
  // The last row seeded every key with 10 and then touched only gold, so "10" in both texts shows
  // that a gold call rewrites the armour and kit counters as well.
  EXPECT_EQ(armor->text, "10");
  EXPECT_EQ(kits->text, "10");
  ActionHandler::ref_UpdateUI.remove(this);
}

TEST_F(StoreTest, InventoryKeysPurchasesAndWeapons) {
  // Set_Inventory takes the prefs key by name and adds the signed amount, unlike the setters
  // above: 0 + 4 - 1 leaves 3.
  store->Set_Inventory("Armor", 4);
  store->Set_Inventory("Armor", -1);  // any sign
  EXPECT_EQ(store->Get_Armor(), 3);
  EXPECT_EQ(armor->text, "3");
  keys::write(keys::Gold, 50);
  // Gold equal to the price is enough: 50 buys at 50 and fails at 51.
  EXPECT_TRUE(store->isValidPurchase(50));
  EXPECT_FALSE(store->isValidPurchase(51));
  store->unlockWeapon("unlockedM16");
  EXPECT_EQ(engine::Prefs::getInt("unlockedM16", 0), 1);
  EXPECT_FALSE(store->Is_Weapons_Already_Purchased(2));
  // Ownership is stored as 1 under "Weapon_Sub_Item" followed by the index, and both the status
  // and the purchased check below follow from it.
  store->Set_WeaponsList(2);
  EXPECT_EQ(engine::Prefs::getInt("Weapon_Sub_Item2", 0), 1);
  EXPECT_EQ(store->Get_Weapon_Status(2), 1);
  EXPECT_TRUE(store->Is_Weapons_Already_Purchased(2));
}

TEST_F(StoreTest, OwnedWeaponsAreMarkedAndTheirButtonsDisabled) {
  // The outer list must be long enough for kWeaponsCategory to index it, and the three weapons
  // need their button and marker references before UpdateGunStatus walks them.
  store->ref_Inventory_Types.resize(2);
  auto& weapons = store->ref_Inventory_Types[Store_Inventroy::kWeaponsCategory].ref_Inventory_Sub_Types;
  weapons.resize(3);
  std::vector<engine::ui::Button*> buttons;
  std::vector<engine::GameObject*> markers;
  for (int i = 0; i < 3; ++i) {
    buttons.push_back(&make("Weapon" + std::to_string(i)).addComponent<engine::ui::Button>());
    markers.push_back(&make("Owned" + std::to_string(i)));
    weapons[static_cast<std::size_t>(i)].ref_obj = engine::Ref<engine::ui::Button>(buttons.back());
    weapons[static_cast<std::size_t>(i)].equipped_text =
        engine::Ref<engine::ui::Text>(&markers.back()->addComponent<engine::ui::Text>());
  }
  store->Set_WeaponsList(1);
  store->UpdateGunStatus();
  for (int i = 0; i < 3; ++i) {
    // Only index 1 was stored as owned, so its button is disabled and its marker shown, while 0
    // and 2 keep a live button and a hidden marker.
    EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->interactable, i != 1) << i;
    EXPECT_EQ(markers[static_cast<std::size_t>(i)]->activeSelf(), i == 1) << i;
  }
}

// Creates no Store_Inventroy, so the inventory functions have to work on the stored gold alone.
class NoStoreTest : public GameTest {};

TEST_F(NoStoreTest, ABattleWithoutTheStoreScreenStillPaysIntoTheStoredGold) {
  keys::write(keys::Gold, 7);
  // 7 + 45 makes 52, and the -3 that follows is ignored, as in the store's own setter.
  inventory::addGold(45);
  inventory::addGold(-3);
  EXPECT_EQ(inventory::gold(), 52);
  EXPECT_EQ(keys::read(keys::Gold), 52);
}

}  // namespace
