/*
 * Checks what the game reads from an empty store, how key names are built and spelt, and how the
 * sound, music and sensitivity settings are stored. The default and settings tests use the hub
 * fixture, while the key name tests need no store at all.
 */
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "core/hub_fixture.h"

using engine::Prefs;

using StoredStateTest = HubTest;

TEST_F(StoredStateTest, FreshInstallShowsThreeMissionsOneLevelEachOneKitNoMoney) {
  Game_Controller& hub = Game_Controller::Instance();
  EXPECT_EQ(hub.getAailableMissions(), 3);
  for (int mission = 1; mission <= hub.getTotalMissions(); ++mission) {
    // getAvailableLevels answers for the selected mission, so the selection has to change before
    // each read.
    hub.selected_Mission = mission;
    EXPECT_EQ(hub.getAvailableLevels(), 1) << "mission " << mission;
  }
  EXPECT_EQ(keys::read(keys::Madikit), 1);
  EXPECT_EQ(keys::read(keys::Gold), 0);
  EXPECT_EQ(keys::read(keys::Gems), 0);
  EXPECT_FLOAT_EQ(keys::read(keys::Rotation_Sensitivity), 0.5f);
}

TEST_F(StoredStateTest, ReadingDefaultsWritesNothing) {
  for (const keys::AnyKey& key : keys::catalogue()) {
    std::visit([](const auto& k) { keys::read(k); }, key);
  }
  // A second pass, made after every key has been read, also catches a read that writes some other
  // key.
  for (const keys::AnyKey& key : keys::catalogue()) {
    std::visit([](const auto& k) { EXPECT_FALSE(keys::present(k.name)) << k.name; }, key);
  }
}

// The stage keys put a 0 before the number, so stage 7 gives isFromStage07, while mission and
// weapon numbers follow the name directly.
TEST(BuiltKeys, AppendPlainDecimalNumbers) {
  struct Case {
    std::string built, expected;
  } cases[] = {
      {keys::missionLevelsKey(1), "Mission1Levels"},
      {keys::missionLevelsKey(12), "Mission12Levels"},
      {keys::weaponSubItemKey(0), "Weapon_Sub_Item0"},
      {keys::weaponSubItemKey(10), "Weapon_Sub_Item10"},
      {keys::stageUnlockedLevelsKey(1), "unloackedLevelsStage01"},
      {keys::isFromStageKey(7), "isFromStage07"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(KeyCatalogue, NamesAreUniqueAndKeepTheirStoredSpelling) {
  // insert reports false for a name already in the set, so two keys sharing one stored name fail
  // with that name.
  std::set<std::string_view> names;
  for (const keys::AnyKey& key : keys::catalogue())
    std::visit([&](const auto& k) { EXPECT_TRUE(names.insert(k.name).second) << k.name; }, key);
  // These spellings are the names values are saved under; correcting one would leave the saved
  // value unread.
  for (std::string_view spelled : {"AcheivedScoreCounter", "RotationSenstibity", "Madikit", "UnlockedMissions"})
    EXPECT_TRUE(names.count(spelled)) << spelled;
}

using SettingsTest = HubTest;

// The stored flag is inverted: 0 means on and 1 means off. A given 5 is stored as 1 and so reads
// as off.
TEST_F(SettingsTest, SoundAndMusicFlagsAreClampedToOff) {
  auto& constants = world.createObject("Constants").addComponent<Constants>();
  struct Case {
    int given, stored;
    bool on;
  } cases[] = {{0, 0, true}, {1, 1, false}, {5, 1, false}, {7, 1, false}};
  for (const Case& c : cases) {
    constants._Set_Sound_Status(c.given);
    EXPECT_EQ(Prefs::getInt("SoundValue", -1), c.stored) << "sound " << c.given;
    EXPECT_EQ(constants._Get_Sound_Status(), c.on) << "sound " << c.given;
    constants._Set_Music_Status(c.given);
    EXPECT_EQ(Prefs::getInt("MusicValue", -1), c.stored) << "music " << c.given;
    EXPECT_EQ(constants._Get_Music_Status(), c.on) << "music " << c.given;
  }
}

TEST_F(SettingsTest, SensitivityIsStoredAsGiven) {
  auto& constants = world.createObject("Constants").addComponent<Constants>();
  EXPECT_FLOAT_EQ(constants._Get_Sensitivity_Bar(), 0.5f);
  constants._Set_Sensitivity_Bar(0.8f);
  EXPECT_FLOAT_EQ(Prefs::getFloat("Rotation_Sensitivity"), 0.8f);
  EXPECT_FLOAT_EQ(constants._Get_Sensitivity_Bar(), 0.8f);
}
