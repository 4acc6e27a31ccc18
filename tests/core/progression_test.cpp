/*
 * Checks how winning a level or opening a mission moves the progress counts kept in Prefs. The
 * parameterised test fills the store, sets the hub's totals and selection, calls unlockNextLevel
 * and compares the store afterwards. The plain tests drive the hub's counts directly and check
 * that they stop at the configured totals.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/game_controller.h"
#include "core/hub_fixture.h"
#include "core/keys.h"

using engine::Prefs;

namespace {

// One win: the store before it, the level won, and what must be stored afterwards. Keys missing
// from storedBefore stay absent, so the hub falls back to its defaults for them.
struct ProgressionCase {
  const char* name;
  std::map<std::string, int> storedBefore;
  int mission, level, totalMissions;
  std::map<std::string, std::optional<int>> storedAfter;  // nullopt: still absent
  int selectedLevelAfter;
};

class ProgressionTest : public HubTest, public testing::WithParamInterface<ProgressionCase> {};

TEST_P(ProgressionTest, WinningALevelOpensWhatTheRulesSay) {
  const ProgressionCase& c = GetParam();
  for (auto& [key, value] : c.storedBefore) Prefs::setInt(key, value);
  Game_Controller& hub = Game_Controller::Instance();
  hub.totalLevels = 10;
  hub.totalMissions = c.totalMissions;
  hub.selected_Mission = c.mission;
  hub.selected_Level = c.level;

  hub.unlockNextLevel();

  for (auto& [key, expected] : c.storedAfter) {
    // The fallback of -1 matches no expected count, so a key that was never written fails here.
    if (expected) EXPECT_EQ(Prefs::getInt(key, -1), *expected) << key;
    else EXPECT_FALSE(Prefs::hasKey(key)) << key;
  }
  EXPECT_EQ(hub.selected_Level, c.selectedLevelAfter);
}

// With UnlockedMissions absent three missions are open, so winning level 10 of mission 3 stores 4,
// while the same win in mission 2 opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Hub, ProgressionTest,
    testing::Values(
        ProgressionCase{"FirstWinOpensLevelTwo", {}, 1, 1, 5, {{"Mission1Levels", 2}}, 1},
        ProgressionCase{"ReplayingAnOlderLevelChangesNothing",
                        {{"Mission1Levels", 2}}, 1, 1, 5, {{"Mission1Levels", 2}, {"UnlockedMissions", std::nullopt}}, 1},
        ProgressionCase{"LastLevelOfLastOpenMissionOpensTheNextMission",
                        {{"Mission3Levels", 10}}, 3, 10, 5, {{"UnlockedMissions", 4}, {"Mission3Levels", 10}}, 10},
        ProgressionCase{"LastLevelOfAnEarlierMissionOpensNoMission",
                        {{"Mission2Levels", 10}}, 2, 10, 5, {{"Mission2Levels", 10}, {"UnlockedMissions", std::nullopt}}, 10},
        ProgressionCase{"LastLevelOfTheLastMissionOpensNothing",
                        {{"UnlockedMissions", 5}, {"Mission5Levels", 10}}, 5, 10, 5,
                        {{"UnlockedMissions", 5}, {"Mission5Levels", 10}}, 10},
        ProgressionCase{"StoredCountAboveTheListIsCappedAndRewritten",
                        {{"Mission1Levels", 15}}, 1, 10, 1, {{"Mission1Levels", 10}}, 10}),
    [](const testing::TestParamInfo<ProgressionCase>& info) { return std::string(info.param.name); });

using HubCountsTest = HubTest;

TEST_F(HubCountsTest, AvailableLevelsAreCappedAtTheLevelList) {
  Prefs::setInt("Mission1Levels", 15);
  Game_Controller& hub = Game_Controller::Instance();
  hub.totalLevels = 10;
  EXPECT_EQ(hub.getAvailableLevels(), 10);
}

// From the default of three the count goes 4, 5, and then stays at 5 on the third call.
TEST_F(HubCountsTest, OpeningMissionsStopsAtTheMissionList) {
  Game_Controller& hub = Game_Controller::Instance();
  hub.totalMissions = 5;
  hub.unlockNextMission();
  EXPECT_EQ(Prefs::getInt("UnlockedMissions"), 4);
  hub.unlockNextMission();
  hub.unlockNextMission();
  EXPECT_EQ(Prefs::getInt("UnlockedMissions"), 5);
  // A bought mission never closes one that is open already.
  hub.unlockMissionNO(2);
  EXPECT_EQ(hub.getAailableMissions(), 5);
  // Sets the count back by hand, so that buying mission 5 has to raise it from 3 to 5.
  Prefs::setInt("UnlockedMissions", 3);
  hub.unlockMissionNO(5);
  EXPECT_EQ(hub.getAailableMissions(), 5);
}

// Neither total is set here, nor the selection, and the win still counts for mission 1.
TEST_F(HubCountsTest, WithoutMenuScreensTheConfiguredCountsApply) {
  Game_Controller& hub = Game_Controller::Instance();
  EXPECT_EQ(hub.getTotalMissions(), 5);
  EXPECT_EQ(hub.getTotalLevels(), 10);
  // A battle started straight from the command line can still open level 2.
  hub.unlockNextLevel();
  EXPECT_EQ(Prefs::getInt("Mission1Levels"), 2);
}

}  // namespace
