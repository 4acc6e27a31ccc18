// The menu scene "Main_MenuS" as a player uses it: its buttons pressed,
// its screens, top bar and dialogs, the missions and levels, the store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_controller.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "menus/screens/level_selection_ui.h"
#include "menus/screens/main_menu_ui.h"
#include "menus/screens/mission_selection_ui.h"
#include "menus/screens/store_inventroy.h"
#include "menus/screens/ui_screens.h"
#include "menus/screens/weapons_screen.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

using engine::GameObject;

// These prefixes end in a slash so that a child's name can be appended directly. They are the
// scene's own object names, so renaming an object there breaks the lookups here.
const std::string kMain = "Canvas/Screens/MainMenu/";
const std::string kMissions = "Canvas/Screens/MissionSelection/";
const std::string kLevels = "Canvas/Screens/LevelSelection/";
const std::string kStore = "Canvas/Screens/Store/";
const std::string kBar = "Canvas/TopBar/";

// Loads the shipped menu scene and works it by object path. press() insists that a button is
// visible and accepts the click, then lets its routine finish, while the other helpers read what
// the player would see. Tests reach into Game_Controller for state that has no label, such as the
// current screen and the chosen level.
class MenuSceneTest : public GameTest {
 protected:
  // The flag is static and makes the top bar ignore presses. It is cleared on both sides, so a
  // test that ends with a dialog open cannot block the next one.
  MenuSceneTest() { Constants::isDialougeScreen = false; }
  ~MenuSceneTest() override { Constants::isDialougeScreen = false; }

  void open() {
    ASSERT_EQ(world.loadSceneNow("Main_MenuS"), std::nullopt);
    frame();
  }
  static GameObject* at(const std::string& path) { return GameObject::find(path); }
  // A missing object and a hidden one both count as not shown, so a wrong path also passes a check
  // that something is hidden.
  static bool shown(const std::string& path) {
    GameObject* o = at(path);
    return o && o->activeInHierarchy();
  }
  // Presses the button at `path` as a tap does, and waits out the click routine.
  void press(const std::string& path) {
    GameObject* o = at(path);
    // Stops before the click when the object is missing, since the next line would go through a
    // null pointer.
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
    EXPECT_TRUE(o->getComponent<engine::ui::Button>()->click()) << path << " takes no press";
    run(0.3);  // the top bar's Exit waits out two click routines
  }
  static std::string textOf(const std::string& path) {
    GameObject* o = at(path);
    // Returns a marker holding the path, so that a failed comparison names the missing label.
    return o ? o->getComponent<engine::ui::Text>()->text : "<missing " + path + ">";
  }
  static bool interactable(const std::string& path) {
    GameObject* o = at(path);
    EXPECT_TRUE(o) << path << " is not on screen";
    return o && o->getComponent<engine::ui::Button>()->interactable;
  }
  static UIScreens& screens() { return *Game_Controller::Instance().ref_UIScreens; }
  // Counts every clip played so far, so callers compare two readings. It gives -1 when there is no
  // sound object, which keeps that apart from a silent menu.
  static int clicks() {
    Sound_Controller* sound = Game_Controller::Instance().ref_soundController.get();
    return sound && sound->ref_audio ? static_cast<int>(sound->ref_audio->playedClips().size()) : -1;
  }
};

// --- the screen stack and the top bar --------------------------------------------

TEST_F(MenuSceneTest, PlayStoreAndCoinPacksAreWalkedBackByThreeBacksWithBackOnTheTopBarAwayFromTheMainMenu) {
  open();
  // The list holds the screens to return to, without the current one. From the store with {0, 2},
  // opening the coin packs adds 3, and Back takes the last entry off again and shows it.
  struct Step {
    std::string press;
    int screen;
    std::vector<int> list;
  } steps[] = {
      {kMain + "Play", 2, {0}},     {kBar + "Store", 3, {0, 2}}, {kBar + "IAP", 4, {0, 2, 3}},
      {kBar + "Back", 3, {0, 2}},   {kBar + "Back", 2, {0}},     {kBar + "Back", 0, {}},
  };
  EXPECT_TRUE(shown(kBar + "Exit"));
  EXPECT_FALSE(shown(kBar + "Back"));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.press);
    press(s.press);
    EXPECT_EQ(screens().current_Screen, s.screen);
    EXPECT_EQ(screens().screenList, s.list);
    // Exactly one of the five screens may be active after each step.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(screens().ref_screens[i]->activeSelf(), i == s.screen) << "screen " << i;
    EXPECT_EQ(shown(kBar + "Back"), s.screen != 0);
    EXPECT_EQ(shown(kBar + "Exit"), s.screen == 0);
  }
}

TEST_F(MenuSceneTest, AJumpToAListedScreenAndTheSameScreenTwiceKeepTheReturnList) {
  open();
  // Going 0, 2, 3 builds {0, 2}. The jump back to 2 adds the 3 being left, but does not add 2
  // again or remove it, so the list becomes {0, 2, 3} while 2 is on screen.
  screens().setScreen(2);
  screens().setScreen(3);
  screens().setScreen(2);
  EXPECT_EQ(screens().screenList, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(screens().current_Screen, 2);

  // The same index again shows the screen afresh: the level screen starts over at level 1.
  Game_Controller::Instance().selected_Level = 4;
  screens().setScreen(2);
  EXPECT_EQ(screens().screenList, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 1);

  // Back from that state visits 3, then 2 a second time, then the main menu, taking one entry off
  // each time.
  for (int expected : {3, 2, 0}) {
    screens().BackPressed();
    EXPECT_EQ(screens().current_Screen, expected);
  }
  EXPECT_TRUE(screens().screenList.empty());
  screens().BackPressed();
  EXPECT_EQ(screens().current_Screen, 0) << "Back with nothing listed stays put";
}

TEST_F(MenuSceneTest, TheRemoveAdsButtonShowsOnAFirstRunAndHidesOnceAdsAreRemoved) {
  struct Case {
    int stored;  // -1: absent
    bool shown;
    int after;
  } cases[] = {{-1, true, 0}, {1, false, 1}, {0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case needs a store that remembers nothing, as the first one depends on the key being
    // absent. Prefs works through the pointer it is given, so it has to be pointed at the new
    // store before anything is read.
    store = engine::makeMemoryPrefStore();
    engine::Prefs::use(store.get());
    if (c.stored >= 0) keys::write(keys::removeAds, c.stored);
    open();
    EXPECT_EQ(shown(kMain + "RemoveAds"), c.shown);
    EXPECT_EQ(keys::read(keys::removeAds), c.after);
    // Opening the menu writes the key when it was absent, so afterwards a 0 is really stored and
    // not just a default.
    EXPECT_TRUE(keys::present(keys::removeAds.name));
  }
}

TEST_F(MenuSceneTest, ThePurchaseDialogHoldsTheTopBarUntilItCloses) {
  open();
  press(kBar + "Store");
  press(kStore + "MedicalKits/Item0");  // no gold for it
  ASSERT_TRUE(shown(kStore + "ResultDialog"));
  EXPECT_TRUE(Constants::isDialougeScreen);
  // Clicked directly and not with press(), since only the outcome matters here: the screen must
  // stay the same whether or not the button accepts the click.
  at(kBar + "Back")->getComponent<engine::ui::Button>()->click();
  run(0.3);
  EXPECT_EQ(screens().current_Screen, 3) << "the top bar ignores presses meanwhile";

  press(kStore + "ResultDialog/Panel/NotEnough/Cancel");
  EXPECT_FALSE(shown(kStore + "ResultDialog"));
  // Closing the dialog has to clear the flag, or Back on the next line would go on being ignored.
  EXPECT_FALSE(Constants::isDialougeScreen);
  press(kBar + "Back");
  EXPECT_EQ(screens().current_Screen, 0);
}

// The stored value runs opposite to what its name suggests: 1 means the sound is off, 0 that it is
// on.
TEST_F(MenuSceneTest, TheSoundToggleStoresOffThenOnAndShowsItsPicture) {
  open();
  press(kMain + "Setting");
  ASSERT_TRUE(shown("Canvas/SettingDialog"));
  const std::string button = "Canvas/SettingDialog/Panel/SoundButton";
  auto picture = [&] { return at(button)->getComponent<engine::ui::Image>()->sprite.path; };
  EXPECT_EQ(picture(), "sprites/menu/toggle_on.png");
  press(button);
  EXPECT_EQ(keys::read(keys::SoundValue), 1);
  EXPECT_EQ(picture(), "sprites/menu/toggle_off.png");
  press(button);
  EXPECT_EQ(keys::read(keys::SoundValue), 0);
  EXPECT_EQ(picture(), "sprites/menu/toggle_on.png");
  press("Canvas/SettingDialog/Panel/OK");
  EXPECT_FALSE(shown("Canvas/SettingDialog"));
}

TEST_F(MenuSceneTest, TheTopBarsExitClicksOnceAndTheMainMenusExitNotAtAll) {
  open();
  const int before = clicks();
  ASSERT_GE(before, 0);
  // Calls the main menu's handler directly, so the sound count is not touched by any other button.
  Game_Controller::Instance().ref_MainMenuUI->ButtonClicked("Exit");
  run(0.2);
  EXPECT_EQ(clicks(), before) << "the main menu's Exit makes no sound";
  EXPECT_TRUE(shown("Canvas/ExitDialog"));
  press("Canvas/ExitDialog/Panel/NO");
  EXPECT_FALSE(shown("Canvas/ExitDialog"));

  // Read again here, because the dialog's NO button was pressed in between and any sound it made
  // must not count towards the top bar.
  const int beforeBar = clicks();
  press(kBar + "Exit");
  // One sound only, although this Exit passes through two click routines.
  EXPECT_EQ(clicks(), beforeBar + 1);
  EXPECT_TRUE(shown("Canvas/ExitDialog"));
  press("Canvas/ExitDialog/Panel/YES");
  EXPECT_TRUE(engine::Device::quitRequested());
  // The request is static and would still be standing in the next test.
  engine::Device::clearQuitRequest();
}

// --- missions and levels ------------------------------------------------------------

TEST_F(MenuSceneTest, AFreshInstallOpensMissionsOneToThreeAndLevelOneOfEachPayingFortyFive) {
  open();
  press(kMain + "Missions");
  // Missions 1 to 3 are open without a purchase, so only 4 and 5 show a lock.
  for (int m = 1; m <= 5; ++m) EXPECT_EQ(shown(kMissions + "Mission" + std::to_string(m) + "/Lock"), m > 3) << m;
  press(kMissions + "Mission2");
  EXPECT_EQ(Game_Controller::Instance().selected_Mission, 2);
  EXPECT_EQ(screens().current_Screen, 2);
  // The button's state and the lock picture are checked separately, since a level could look
  // locked and still take presses.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(interactable(kLevels + "Level" + std::to_string(n)), n == 1) << n;
    EXPECT_EQ(shown(kLevels + "Level" + std::to_string(n) + "/Lock"), n > 1) << n;
  }
  EXPECT_EQ(textOf(kLevels + "Rewards/Gold"), "45");
}

TEST_F(MenuSceneTest, WonLevelsOpenTheirNextAndEachLevelShowsItsRewards) {
  // The stored number is the highest open level, not a count of wins: 4 opens levels 1 to 4 and
  // leaves 5 locked. It is set before open() so that the menu starts with it.
  engine::Prefs::setInt("Mission1Levels", 4);
  open();
  press(kMain + "Play");
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(interactable(kLevels + "Level" + std::to_string(n)), n <= 4) << n;
  struct Case {
    int level;
    const char* gold;
    // The gold shown fits 45 for level 1 and 6 more for each level after it: level 2 gives 51,
    // level 4 gives 45 + 3 * 6 = 63.
    const char* cash;
  } cases[] = {{2, "51", "Opens the next level"}, {4, "63", "Opens the next level"}};
  for (const Case& c : cases) {
    press(kLevels + "Level" + std::to_string(c.level));
    EXPECT_EQ(Game_Controller::Instance().selected_Level, c.level);
    EXPECT_EQ(textOf(kLevels + "Rewards/Gold"), c.gold);
    EXPECT_EQ(textOf(kLevels + "Rewards/Cash"), c.cash);
    EXPECT_EQ(at(kLevels + "Level" + std::to_string(c.level))->getComponent<engine::ui::Image>()->sprite.path,
              "sprites/menu/level_clicked.png");
  }
  // Choosing level 4 has to give level 2 its normal picture back, so that only one level looks
  // chosen.
  EXPECT_EQ(at(kLevels + "Level2")->getComponent<engine::ui::Image>()->sprite.path, "sprites/menu/level_normal.png");
  // A locked button refuses the click itself, so the choice stays at 4 from the last case.
  EXPECT_FALSE(at(kLevels + "Level5")->getComponent<engine::ui::Button>()->click()) << "locked";
  run(0.2);
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 4);

  press(kLevels + "Next");
  EXPECT_TRUE(shown("Canvas/LoadingScreen"));
  // Long enough for the loading screen's delay of two seconds and the scene change after it.
  run(2.5);
  EXPECT_EQ(world.activeScene().name(), "GamePlay") << "the chosen level starts the battle";
  // The choice has to survive the scene change, as the battle reads it after the menu is gone.
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 4);
}

TEST_F(MenuSceneTest, BuyingMissionsTakesTheirPriceAndNeverClosesOneAlreadyBought) {
  // The order of the cases matters, because they share one menu and one store. Mission 5 costs
  // 1000 and raises the stored number from 3 to 5. Mission 4 is bought afterwards for 500, 1500
  // down to 1000, and must not lower that number to 4, which would close mission 5 again.
  struct Case {
    int gold, mission;
    bool bought;
    int goldAfter, storedAfter;
    const char* heading;
  } cases[] = {
      {999, 5, false, 999, 3, "Not enough Coins"},
      {1000, 5, true, 0, 5, "Congratulation"},  // exactly the price
      {1500, 4, true, 1000, 5, "Congratulation"},  // after 5: the count stays
  };
  open();
  press(kMain + "Missions");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    // Gold is set anew in each pass, so goldAfter depends only on that case's price.
    keys::write(keys::Gold, c.gold);
    press(kMissions + "Mission" + std::to_string(c.mission));
    EXPECT_TRUE(shown(kMissions + "Popup"));
    EXPECT_EQ(textOf(kMissions + "Popup/Panel/Heading"), c.heading);
    EXPECT_EQ(keys::read(keys::Gold), c.goldAfter);
    EXPECT_EQ(keys::read(keys::UnlockedMissions), c.storedAfter);
    EXPECT_EQ(shown(kMissions + "Mission" + std::to_string(c.mission) + "/Lock"), !c.bought);
    EXPECT_EQ(screens().current_Screen, 1) << "a purchase does not enter the mission";
    press(kMissions + "Popup/Panel/Close");
    EXPECT_FALSE(shown(kMissions + "Popup"));
  }
  // The first press bought the mission and stayed on the screen. With the popup closed, the same
  // button now leads on to the levels.
  press(kMissions + "Mission4");
  EXPECT_EQ(screens().current_Screen, 2) << "a second press enters the bought mission";
  EXPECT_EQ(Game_Controller::Instance().selected_Mission, 4);
}

// --- the store --------------------------------------------------------------------

TEST_F(MenuSceneTest, EachCategoryBuysForGoldAndTheCountersFollow) {
  // Gold is chosen to show each price: armour leaves 20 of 100 and so costs 80, while the rifle
  // and the kits use up exactly 600 and 150. An empty counter name means that the category has no
  // count on screen to check.
  struct Case {
    int tab, item, gold;
    std::string key;
    int valueAfter, goldAfter;
    std::string counter, counterText;
  } cases[] = {
      // Each tab differs from the panel shown before it, whose own tab takes no press.
      {3, 0, 100, "Armor", 1, 20, "ArmourCount", "1"},
      {1, 2, 600, "Weapon_Sub_Item2", 1, 0, "", ""},
      {0, 1, 150, "Madikit", 4, 0, "KitCount", "4"},  // 3 kits on top of the free one
  };
  open();
  press(kBar + "Store");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    keys::write(keys::Gold, c.gold);
    run(0.1);
    press(kStore + "Tab" + std::to_string(c.tab));
    // The tab number selects the panel: 1 is the weapons, 0 the medical kits, and whatever is
    // left, here 3, the armour.
    press(kStore + (c.tab == 1 ? "Weapons" : c.tab == 0 ? "MedicalKits" : "Armour") + "/Item" + std::to_string(c.item));
    EXPECT_EQ(engine::Prefs::getInt(c.key, 0), c.valueAfter);
    EXPECT_EQ(keys::read(keys::Gold), c.goldAfter);
    EXPECT_EQ(textOf(kStore + "ResultDialog/Panel/Heading"), "Congrats");
    EXPECT_EQ(textOf(kBar + "Gold"), std::to_string(c.goldAfter)) << "the top bar hears of every change";
    if (!c.counter.empty()) {
      EXPECT_EQ(textOf(kStore + c.counter), c.counterText);
    }
    // The dialog holds the screen until it is closed, so the next pass can press its tab only
    // after this.
    press(kStore + "ResultDialog/Panel/Congrats/OK");
  }
  // The weapon is owned now: its button takes no press and says so.
  press(kStore + "Tab1");
  // A weapon purchase leaves two marks, the item's own key checked in the loop and this ownership
  // key under the weapon's name.
  EXPECT_EQ(engine::Prefs::getInt("ownedSniperRifle", 0), 1);
  EXPECT_FALSE(interactable(kStore + "Weapons/Item2"));
  EXPECT_TRUE(shown(kStore + "Weapons/Item2/Owned"));
  // Goes round the disabled button and calls the store itself, which shows that the store checks
  // ownership too and does not rely on the button.
  Game_Controller::Instance().ref_Store_Inventory->ItemClicked(1, 2);
  EXPECT_FALSE(shown(kStore + "ResultDialog")) << "an owned weapon opens no dialog";
}

TEST_F(MenuSceneTest, OneCoinShortOpensNotEnoughCashWhoseStoreButtonLeadsToTheCoinPacks) {
  open();
  press(kBar + "Store");
  // The item costs 60, so this is one coin short. A refused purchase must leave both the gold and
  // the starting kit untouched.
  keys::write(keys::Gold, 59);
  press(kStore + "MedicalKits/Item0");
  EXPECT_EQ(textOf(kStore + "ResultDialog/Panel/Heading"), "Not Enough Cash");
  EXPECT_EQ(textOf(kStore + "ResultDialog/Panel/Description"), "Watch Video To Earn Cash Or Go To Store To Purchase Cash");
  EXPECT_EQ(keys::read(keys::Gold), 59);
  EXPECT_EQ(keys::read(keys::Madikit), 1);
  press(kStore + "ResultDialog/Panel/NotEnough/Store");
  EXPECT_FALSE(shown(kStore + "ResultDialog"));
  EXPECT_EQ(screens().current_Screen, 4);
}

TEST_F(MenuSceneTest, CoinPacksShowTheirPricesAndGrantGoldOnlyInDevelopmentMode) {
  open();
  press(kBar + "IAP");
  EXPECT_EQ(textOf("Canvas/Screens/CoinPacks/Pack1/Price"), "2 $");
  EXPECT_EQ(textOf("Canvas/Screens/CoinPacks/Pack1/Quantity"), "250");
  EXPECT_TRUE(shown("Canvas/Screens/CoinPacks/NotAvailable"));
  // The button accepts the press but gives nothing outside development mode, so the gold stays at
  // 0.
  press("Canvas/Screens/CoinPacks/Pack1");
  EXPECT_EQ(keys::read(keys::Gold), 0);

  engine::Device::setDevMode(true);
  // The notice is decided as the screen opens, so the screen is left and entered again after the
  // mode changes.
  press(kBar + "Back");
  press(kBar + "IAP");
  EXPECT_FALSE(shown("Canvas/Screens/CoinPacks/NotAvailable"));
  press("Canvas/Screens/CoinPacks/Pack1");
  // The mode is a static switch, so it is turned off again before the test ends.
  engine::Device::setDevMode(false);
  EXPECT_EQ(keys::read(keys::Gold), 250);
}

// The weapons panel sells nothing itself: its dialog always says the cash
// falls short, and it keeps the chosen weapon's number.
TEST_F(GameTest, TheWeaponsPanelsDialogSaysNotEnoughCashAndItKeepsTheChosenWeapon) {
  GameObject& dialog = make("Dialog");
  auto& heading = make("Heading", &dialog).addComponent<engine::ui::Text>();
  auto& description = make("Description", &dialog).addComponent<engine::ui::Text>();
  dialog.setActive(false);
  auto& panel = make("Weapons").addComponent<Weapons_Screen>();
  // The handler is called with the position in this list, 0, and not with the 7 stored in the
  // entry.
  panel.ref_Weapons_Meta.push_back({"Carbine", 7, 300, {}});
  panel.IsPurchaseSuccesDialouge = engine::Ref<GameObject>(&dialog);
  panel.DialougeHeadingText = engine::Ref<engine::ui::Text>(&heading);
  panel.DialougeDescriptionText = engine::Ref<engine::ui::Text>(&description);
  // Far more gold than a shortage would explain, so the message cannot come from a comparison with
  // the balance.
  keys::write(keys::Gold, 5000);
  panel.ButtonClicked(0);
  run(0.2);
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_EQ(heading.text, "Not Enough Cash");
  EXPECT_EQ(description.text, "You Dont Have Enough Cash To Buy!");
  EXPECT_EQ(keys::read(keys::Gold), 5000);
  // A click opens the dialog but does not choose the weapon. The kept number changes only through
  // Set_Weapons.
  EXPECT_EQ(panel.Get_Weapons(), 0);
  panel.Set_Weapons(7);
  EXPECT_EQ(panel.Get_Weapons(), 7);
}

}  // namespace
