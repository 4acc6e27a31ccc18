// The stage store's weapon and medical offers, and the settings panel's
// sensitivity and mini-map.

#include "core/keys.h"
#include "stage_fixture.h"

namespace {

class StageStoreTest : public StageSceneTest {
 protected:
  // Clicks the named main menu button, "Store" or "Medkits", and lets a second pass before
  // returning. The tests go on to click offers inside the panel, and click() fails on anything
  // that is not active.
  void openStore(const char* button) {
    click(std::string("Menu/PlayButton/") + button);
    run(1.0);
  }
  // Offers count from 0 and run in another order than the button names: button "2" sells offer 0
  // and button "3" offer 1. Label 0 of an offer's pair is active once it is owned, label 1 while
  // it is still for sale.
  bool owned(int offer) { return menu().weaponLabels(offer)[0]->activeSelf(); }
  bool priced(int offer) { return menu().weaponLabels(offer)[1]->activeSelf(); }
};

constexpr const char* kWeapons = "StorePanel/StoreWeaponsPanel/";
constexpr const char* kMedic = "StoreMedicPanel/";

TEST_F(StageStoreTest, AFreshInstallStoresEveryOfferAsNotOwnedAndLeavesTheLabels) {
  load("Menu");
  // stored() gives -1 for a missing key, so a 0 here means that loading the menu wrote the key.
  for (const char* key : {"unlockedRapture", "unlockedM16", "unlockedShotGun", "unlockedGrenade", "unlockA400",
                          "unlockMP44", "unlockSilencer", "MedicKits"})
    EXPECT_EQ(stored(key), 0) << key;
  for (int offer = 0; offer < 7; ++offer) {
    EXPECT_FALSE(owned(offer));
    EXPECT_TRUE(priced(offer));
  }
}

TEST_F(StageStoreTest, AnExactBalanceBuysAWeaponOnceAndTooFewPointsShowTheDialog) {
  struct Case {
    int points;
    const char* button;
    const char* key;
    int offer;
    // 1000 points buy offer 1 and leave 0, so the price is the whole balance. 1999 points are too
    // few for offer 0 and stay untouched.
    bool bought;
  } cases[] = {{1000, "3", "unlockedM16", 1, true}, {1999, "2", "unlockedRapture", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    engine::Prefs::setInt("Points", c.points);
    load("Menu");
    openStore("Store");
    click(std::string(kWeapons) + c.button);
    EXPECT_EQ(stored(c.key), c.bought ? 1 : 0);
    EXPECT_EQ(stored("Points"), c.bought ? 0 : c.points);
    EXPECT_EQ(owned(c.offer), c.bought);
    EXPECT_EQ(priced(c.offer), !c.bought);
    EXPECT_EQ(menu().popUp->activeSelf(), !c.bought);
    if (c.bought) {
      // A full balance for the second click: if 5000 is still there afterwards, ownership stopped
      // the purchase and not a lack of points.
      engine::Prefs::setInt("Points", 5000);
      click(std::string(kWeapons) + c.button);  // owned: nothing happens
      EXPECT_EQ(stored("Points"), 5000);
      EXPECT_FALSE(menu().popUp->activeSelf());
    }
  }
}

TEST_F(StageStoreTest, MedicalPacksAddTheirKitsAndTheLastOneBoughtChoosesTheHealthBoost) {
  // Pack 3 adds 4 kits and pack 1 adds 1, which makes 5. Together they cost 12500, so 100 points
  // remain, too few for pack 2.
  engine::Prefs::setInt("Points", 12600);
  load("Menu");
  openStore("Medkits");
  click(std::string(kMedic) + "3");
  EXPECT_EQ(stored("MedicKits"), 4);
  EXPECT_EQ(stored("health"), 3);
  click(std::string(kMedic) + "1");
  EXPECT_EQ(stored("MedicKits"), 5);
  EXPECT_EQ(stored("health"), 1);
  EXPECT_EQ(stored("Points"), 100);
  // The marks add up, one for each pack bought, while "health" keeps only the number of the
  // latest.
  EXPECT_TRUE(menu().h3->activeSelf());
  EXPECT_TRUE(menu().h1->activeSelf());
  EXPECT_FALSE(menu().h2->activeSelf());
  click(std::string(kMedic) + "2");  // 100 points: not enough
  EXPECT_TRUE(menu().popup_m->activeSelf());
  EXPECT_EQ(stored("MedicKits"), 5);
  EXPECT_EQ(stored("health"), 1);
}

TEST_F(StageStoreTest, TheBackKeyLeavesAStoreWithoutLeavingItsNotEnoughPointsDialogOverTheMenu) {
  struct Case {
    const char* store;
    std::string offer;
    // A pointer to member, so one loop can check the dialog that belongs to each store.
    engine::Ref<engine::GameObject> MenuController::*dialog;
  } cases[] = {{"Store", std::string(kWeapons) + "2", &MenuController::popUp},
               {"Medkits", std::string(kMedic) + "3", &MenuController::popup_m}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    load("Menu");
    // No points are stored in this test, so the offer clicked next is refused and its dialog
    // opens.
    openStore(c.store);
    click(c.offer);
    ASSERT_TRUE((menu().*c.dialog)->activeSelf());
    backKey();
    run(1.0);
    EXPECT_EQ(menu().sceneCounter, MenuController::kMainMenu);
    EXPECT_FALSE((menu().*c.dialog)->activeSelf());
  }
}

TEST_F(StageStoreTest, TheHealthBoostLastsUntilTheStageMenuStartsAgain) {
  engine::Prefs::setInt("health", 2);
  load("Menu");
  EXPECT_EQ(stored("health"), 0);
}

TEST_F(StageStoreTest, TheSensitivityIsStoredAsTenTimesTheSlider) {
  load("Menu");
  EXPECT_FLOAT_EQ(engine::Prefs::getFloat("RotationSenstibity", -1), 2.0f);
  EXPECT_FLOAT_EQ(menu().rotationSenstivitySlider->value(), 0.2f);
  // The slider's 0.2 stands for the stored 2.0, and its 1 for 10.0.
  menu().rotationSenstivitySlider->setValue(1);
  EXPECT_FLOAT_EQ(engine::Prefs::getFloat("RotationSenstibity", -1), 10.0f);
}

TEST_F(StageStoreTest, TheMiniMapStartsAsStoredAndOneClickFlipsIt) {
  struct Case {
    int stored;  // -1: missing
    bool startsOn;
  } cases[] = {{0, false}, {-1, true}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.stored >= 0) engine::Prefs::setInt("MapOn", c.stored);
    load("Menu");
    MenuController& m = menu();
    EXPECT_EQ(m.mapIsOn, c.startsOn);
    EXPECT_EQ(stored("MapOn"), c.startsOn ? 1 : 0);
    // Each state shows one object of both pairs: map01On with map02Off when the map is on,
    // map01Off with map02On when it is off.
    EXPECT_EQ(m.map01On->activeSelf(), c.startsOn);
    EXPECT_EQ(m.map02Off->activeSelf(), c.startsOn);
    EXPECT_EQ(m.map01Off->activeSelf(), !c.startsOn);
    EXPECT_EQ(m.map02On->activeSelf(), !c.startsOn);
    click("Menu/PlayButton/Settings");
    run(0.7);
    click("SettingsPanel/MapOnButton");
    EXPECT_EQ(m.mapIsOn, !c.startsOn);
    EXPECT_EQ(stored("MapOn"), c.startsOn ? 0 : 1);
  }
}

TEST_F(StageStoreTest, TwoSettingsClicksWithinTheOpeningLeaveThePanelOpen) {
  load("Menu");
  menu().settingMethod();
  run(0.2);
  menu().settingMethod();  // the flag clears only after the wait: a second opening
  run(1.0);
  EXPECT_TRUE(menu().settingsPanel->activeSelf());
  EXPECT_FALSE(menu().moveSettingsPanelDown);
}

}  // namespace
