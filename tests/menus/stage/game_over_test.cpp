// The results screen's progression rules, applied once as it starts.

#include <optional>

#include "core/game_services_config.h"
#include "core/keys.h"
#include "platform/gameservices/gameservices.h"
#include "menus/stage/game_over_controller.h"
#include "stage_fixture.h"

namespace {

// The stored state a battle leaves for the results screen. The default score of 100 lies under the
// default high score of 500, so cases that leave them out set no new record.
struct Before {
  std::optional<int> stage;  // the stage flag set, or none
  int unlocked;              // that stage's open levels
  int level;                 // "currentLevel"
  int complete;              // "missionComplete"
  int score = 100, highScore = 500, scoreCounter = 0, points = 0;
};

class GameOverTest : public StageSceneTest {
 protected:
  // Writes every value before loading the scene, because the rules run as it starts. All keys are
  // overwritten each time, so one test can call this repeatedly without leftovers from the
  // previous case.
  void play(const Before& b) {
    for (int stage = 1; stage <= keys::kStageCount; ++stage) {
      // An empty optional equals no stage number, so "none" clears every flag.
      engine::Prefs::setInt(keys::isFromStageKey(stage), b.stage == stage ? 1 : 0);
      // All stages get the same count, which lets a test see that only the flagged stage moved.
      engine::Prefs::setInt(keys::stageUnlockedLevelsKey(stage), b.unlocked);
    }
    engine::Prefs::setInt("currentLevel", b.level);
    engine::Prefs::setInt("missionComplete", b.complete);
    engine::Prefs::setInt("Score", b.score);
    engine::Prefs::setInt("HighScore", b.highScore);
    engine::Prefs::setInt("AcheivedScoreCounter", b.scoreCounter);
    engine::Prefs::setInt("Points", b.points);
    load("GameOver");
  }
  // Looked up again on each call, since each play() loads a new scene with a new controller.
  GameOverController& results() { return *object("Canvas")->getComponent<GameOverController>(); }
};

TEST_F(GameOverTest, OnlyAWinOnTheHighestOpenLevelOpensTheNext) {
  struct Case {
    const char* name;
    Before before;
    // With three levels open, winning level 3 opens level 4 and moves on to it; winning level 2
    // moves on to 3 but opens nothing. Winning level 5 stores 6 for both yet shows no Next button.
    // Without a stage flag the level still advances from 3 to 4 while the open count stays 3.
    int unlockedAfter, levelAfter;
    bool next;
  } cases[] = {
      {"won the highest", {2, 3, 3, 1}, 4, 4, true},
      {"won an earlier one", {2, 3, 2, 1}, 3, 3, true},
      {"won level five", {2, 5, 5, 1}, 6, 6, false},
      {"lost", {2, 3, 3, 0}, 3, 3, false},
      {"no stage flag", {std::nullopt, 3, 3, 1, 100, 500, 0, 0}, 3, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(c.before);
    EXPECT_EQ(stored("unloackedLevelsStage02"), c.unlockedAfter);
    EXPECT_EQ(stored("unloackedLevelsStage01"), c.before.unlocked) << "other stages stay";
    EXPECT_EQ(stored("currentLevel"), c.levelAfter);
    EXPECT_EQ(results().nextButton->activeSelf(), c.next);
    EXPECT_EQ(results().missionCompleteLabel->activeSelf(), c.before.complete == 1);
    EXPECT_EQ(results().missionFailedLabel->activeSelf(), c.before.complete != 1);
  }
}

TEST_F(GameOverTest, ALossStillCountsForTheHighScoreTheMilestonesAndThePoints) {
  // 1600 beats 900 and becomes the high score, the points grow from 50 to 1650, and the first
  // score milestone is counted, all with missionComplete at 0.
  play({2, 3, 3, 0, /*score*/ 1600, /*high*/ 900, /*counter*/ 0, /*points*/ 50});
  EXPECT_EQ(stored("HighScore"), 1600);
  EXPECT_TRUE(results().highScoreLabe->activeSelf());
  EXPECT_EQ(stored("Points"), 1650);
  EXPECT_EQ(stored("AcheivedScoreCounter"), 1);
  EXPECT_EQ(results().scoreValue->text, "1600");
}

TEST_F(GameOverTest, OneHighScorePassesEveryScoreMilestoneAndTheBannerShowsTheLast) {
  // The counter climbs from 0 to 5 in a single visit, and the banner keeps the last milestone
  // reached, 3500, not the score of 3600.
  play({1, 1, 1, 1, /*score*/ 3600, /*high*/ 0, /*counter*/ 0});
  EXPECT_EQ(stored("AcheivedScoreCounter"), 5);
  EXPECT_TRUE(results().acheivmentScore->activeSelf());
  EXPECT_EQ(results().acheivmentScoreLabel->text, "3500");
}

TEST_F(GameOverTest, AScoreEqualToTheHighScoreShowsNoBadge) {
  // The comparison is strict: 700 against 700 is no new record.
  play({1, 1, 1, 1, /*score*/ 700, /*high*/ 700});
  EXPECT_FALSE(results().highScoreLabe->activeSelf());
  EXPECT_EQ(stored("HighScore"), 700);
}

TEST_F(GameOverTest, AStageUnlockedToFiveShowsTheFirstLevelMilestone) {
  // Winning level 4 with four open raises the count to 5, which is the value the level milestone
  // reacts to.
  play({3, 4, 4, 1});
  EXPECT_EQ(stored("unloackedLevelsStage03"), 5);
  EXPECT_EQ(stored("AcheivedLevelCounter"), 1);
  EXPECT_EQ(results().acheivmentLevelLabel->text, "5");
}

TEST_F(GameOverTest, NextAndRestartGoThroughTheRegionLoaderAndMainMenuToTheStageMenu) {
  for (const char* button : {"Canvas/Results/Next", "Canvas/Results/Restart", "Canvas/Results/MainMenu"}) {
    SCOPED_TRACE(button);
    // Each click leaves the results scene, so it is loaded again for the next button.
    play({1, 1, 1, 1});
    click(button);
    frame();
    EXPECT_EQ(world.activeScene().name(), std::string(button).ends_with("MainMenu") ? "Menu" : "Loading");
  }
}

}  // namespace

namespace {

TEST_F(GameOverTest, TheHighScoreGoesToTheStageLeaderboardOfTheProvider) {
  auto provider = engine::gameservices::Provider::inMemory();
  // With no sign-in delay, the single update(0) completes the sign-in before the results scene
  // starts and posts its score.
  provider->configure({.signInSeconds = 0});
  provider->authenticate([](bool) {});
  provider->update(0);
  engine::gameservices::Provider::use(provider.get());
  play({1, 1, 1, 1, /*score*/ 640, /*high*/ 300});
  // Repeated updates give the provider time to deliver the posted score before it is read back.
  for (int i = 0; i < 10; ++i) provider->update(i * 1.0);
  EXPECT_EQ(provider->topScores(game_config::gameServices().stageLeaderboard, 1), (std::vector<long long>{640}));
  // The provider is a local object, so the global pointer must be cleared before it is destroyed.
  // The check above is an EXPECT, which lets a failure still reach this line.
  engine::gameservices::Provider::use(nullptr);
}

}  // namespace
