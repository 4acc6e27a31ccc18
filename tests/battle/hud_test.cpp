// The battle HUD: medical kits, its buttons with the click routine and the
// time scale, the win and loss sequences with their ads and dialogs.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/keys.h"
#include "hud_fixture.h"
#include "menus/screens/store_inventroy.h"
#include "platform/store/prefs.h"

namespace {

// What a fresh start would find in the store's file: the integer under
// `key`, read by another connection.
std::optional<int> inFile(const std::filesystem::path& file, const char* key) {
  // Both handles start as null because SQLite accepts null in its finalize and close calls, so the
  // clean-up below is right on each path.
  sqlite3* db = nullptr;
  std::optional<int> value;
  // Opened read-only, so a missing file is not created and simply gives no value. A separate
  // connection sees committed data only, which is what a restart would find.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &query, nullptr) == SQLITE_OK) {
      // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy of the key.
      sqlite3_bind_text(query, 1, key, -1, SQLITE_TRANSIENT);
      // Without a row the result stays empty, so a key that was never written can be told from a
      // stored 0.
      if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
    }
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is still open.
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return value;
}

TEST_F(HudTest, AFreshInstallShowsOneKitWhichRefillsAHalfEmptyBar) {
  EXPECT_EQ(kitText->text, "1");
  health->setFillAmount(0.5f);
  hud->consume_Health();
  EXPECT_EQ(health->fillAmount(), 1);
  // The default of -1 tells a stored 0 from a key that is absent.
  EXPECT_EQ(engine::Prefs::getInt("Madikit", -1), 0);
  EXPECT_EQ(kitText->text, "0");

  health->setFillAmount(0.5f);
  hud->consume_Health();  // none left
  EXPECT_EQ(health->fillAmount(), 0.5f);
  keys::write(keys::Madikit, 3);
  health->setFillAmount(1);
  // With a full bar the kit is kept: the count stays at 3 even though there are kits to use.
  hud->consume_Health();  // full health
  EXPECT_EQ(engine::Prefs::getInt("Madikit", -1), 3);
}

TEST_F(HudTest, ResumePressedWhilePausedActsOnlyOnceTimeRunsAgain) {
  hud->ButtonClicked("Pause");
  run(0.2);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(pauseDialog->activeSelf());
  EXPECT_FALSE(joystick->activeSelf());
  EXPECT_TRUE(ads->Smart && ads->bannerViewleft && ads->bannerViewright && ads->Medium_Rectangle) << "the banner panel";

  hud->ButtonClicked("Resume");
  // No game time passes at a time scale of 0, so however long this runs, the 0.1 second wait of
  // the click does not end. ResetTime() below lets it finish.
  run(1);
  EXPECT_TRUE(pauseDialog->activeSelf()) << "the click routine waits in game time";
  hud->ResetTime();
  run(0.2);
  EXPECT_FALSE(pauseDialog->activeSelf());
  EXPECT_TRUE(joystick->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(ads->Smart->isDestroyed());
}

TEST_F(HudTest, HomeShowsTheLoadingScreenAndOtherNamesDoNothing) {
  // Names must match exactly, case included: "home" is not "Home", and an empty name is ignored
  // like any unknown one.
  for (const char* name : {"home", "Quit", ""}) hud->ButtonClicked(name);
  run(0.5);
  EXPECT_FALSE(loadingScreen->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  hud->ButtonClicked("Home");
  run(0.05);
  EXPECT_FALSE(loadingScreen->activeSelf()) << "not before the 0.1 s of the click";
  run(0.1);
  EXPECT_TRUE(loadingScreen->activeSelf());
}

TEST_F(HudTest, AWinShowsItsAdsAndOpensTheDialogThreeSecondsLater) {
  hud->GameCompleted();
  EXPECT_FALSE(joystick->activeSelf());
  // Checked before any frame has run, so the ads are requested within the call itself and not
  // along with the dialog.
  EXPECT_TRUE(ads->bannerViewleft && ads->bannerViewright && ads->Medium_Rectangle && ads->Smart);
  run(2.9);
  EXPECT_FALSE(winDialog->activeSelf());
  run(0.2);
  ASSERT_TRUE(winDialog->activeSelf());
  // The dialog does its work in its first frame after being switched on: it stops time, pays the
  // coins and opens level 2.
  frame();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(keys::read(keys::Gold), 45);
  EXPECT_EQ(engine::Prefs::getInt("Mission1Levels", -1), 2);
}

TEST_F(HudTest, ALossOpensTheLossDialogThatStopsTime) {
  hud->GameFailed();
  EXPECT_TRUE(ads->Smart && ads->Medium_Rectangle);
  run(3.1);
  ASSERT_TRUE(lossDialog->activeSelf());
  frame();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_FALSE(winDialog->activeSelf());
}

TEST_F(HudTest, TheBattleStoresItsScoreWhenItEnds) {
  battle->score = 140;
  GameController::enemiesShouldDie = battle->target_count = 1;
  // The winning kill adds its 20 points to the 140 already there, which gives the 160 expected
  // below.
  GameController::addScore = true;
  battle->UpdateGameStatus();  // the winning kill scores too
  run(3.1);
  ASSERT_TRUE(winDialog->activeSelf());
  EXPECT_EQ(keys::read(keys::Score), 160) << "stored as the win dialog opens";

  battle->score = 20;
  // Little enough that one update of the health bar loses the battle. The score is stored in that
  // call, with no dialog to wait for, and 20 replaces 160 because this key holds the last battle's
  // score and not the best.
  health->setFillAmount(0.11f);
  battle->updatePlayerHealthBar();  // lost
  EXPECT_EQ(keys::read(keys::Score), 20);
}

// --- the win dialog -------------------------------------------------------------

// The store commits at the end of every frame, as the game's loop does; a
// stop right after any commit must find the whole win or none of it.
TEST_F(HudTest, AWinsCoinsUnlockAndScoreReachTheFileInTheSameCommit) {
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("grimfield-win-commit-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  auto fileStore = engine::openPrefStore(file);
  engine::Prefs::use(fileStore.get());
  world.addHook(engine::FramePhase::FrameEnd, [] { engine::Prefs::commit(); });
  battle->score = 60;
  hud->GameCompleted();
  std::optional<int> unlocked;
  // Looks into the file after each frame and stops at the first one that holds the unlock. Up to
  // then neither coins nor score may be there, so a win split over two commits fails. 300 frames
  // leave ample room for the 3 second delay.
  for (int i = 0; i < 300 && !unlocked; ++i) {
    frame();
    unlocked = inFile(file, "Mission1Levels");
    if (!unlocked) {
      EXPECT_EQ(inFile(file, "Gold"), std::nullopt) << "frame " << i;
      EXPECT_EQ(inFile(file, "Score"), std::nullopt) << "frame " << i;
    }
  }
  ASSERT_EQ(unlocked, 2);
  EXPECT_EQ(inFile(file, "Gold"), 45) << "the coins in the same commit as the unlock";
  EXPECT_EQ(inFile(file, "Score"), 60);
  EXPECT_EQ(inFile(file, "HighScore"), 60);
  // Prefs must stop using the file's store before it is destroyed, and the store must be closed
  // before its files are deleted. The other two suffixes are SQLite's write-ahead log and its
  // shared memory file.
  engine::Prefs::use(store.get());
  fileStore.reset();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}


TEST_F(HudTest, TheRewardIsSixCoinsALevelAndThirtyNineMore) {
  struct Case {
    int level, reward;
  } cases[] = {{1, 45}, {7, 81}, {10, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Starting from 100 shows that the reward is added and does not overwrite: level 7 pays 6 * 7
    // + 39 = 81 and leaves 181.
    keys::write(keys::Gold, 100);
    hub().selected_Level = c.level;
    winDialog->setActive(true);
    frame();
    EXPECT_EQ(rewardText->text, std::to_string(c.reward));
    EXPECT_EQ(keys::read(keys::Gold), 100 + c.reward);
    winDialog->setActive(false);
    // A panel pays only once, so each case needs a new one. The frame completes the removal before
    // the next is added, and the new panel gets its reward text while the dialog is still off,
    // before it can run.
    world.destroy(*winDialog->getComponent<GameCompletePanel>());
    frame();
    auto& fresh = winDialog->addComponent<GameCompletePanel>();  // the next battle's dialog
    fresh.ref_reward = engine::Ref<engine::ui::Text>(rewardText);
  }
}

TEST_F(HudTest, TheRewardIsPaidOnceButTheUnlockRunsAtEveryOpening) {
  auto& store = make("Store").addComponent<Store_Inventroy>();
  auto& armor = make("Armor").addComponent<engine::ui::Text>();
  store.ref_Armor_Text = engine::Ref<engine::ui::Text>(&armor);
  // Gives the store a frame to register itself before the dialog looks for it to pay the coins.
  frame();
  winDialog->setActive(true);
  frame();
  EXPECT_EQ(keys::read(keys::Gold), 45);
  EXPECT_EQ(armor.text, "0") << "paid through the registered store";
  winDialog->setActive(false);
  // Put back by hand so that the second opening has something to change: the level opens again,
  // but the gold stays at 45.
  engine::Prefs::setInt("Mission1Levels", 1);  // as if the level were open again
  winDialog->setActive(true);
  frame();
  EXPECT_EQ(keys::read(keys::Gold), 45);
  EXPECT_EQ(engine::Prefs::getInt("Mission1Levels", -1), 2);
}

TEST_F(HudTest, HighScoreAfterTwoWonBattlesIsTheBetterScore) {
  struct Case {
    // Both orders are needed: a worse second score must not lower the record, and a better one
    // must raise it.
    int first, second;
  } cases[] = {{80, 60}, {60, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    keys::write(keys::HighScore, 0);
    for (int score : {c.first, c.second}) {
      battle->score = score;
      hud->GameCompleted();
      run(3.1);
      ASSERT_TRUE(winDialog->activeSelf());
      // The next battle: time runs again, with a fresh win dialog.
      engine::Time::setTimeScale(1);
      winDialog->setActive(false);
      world.destroy(*winDialog->getComponent<GameCompletePanel>());
      frame();
      winDialog->addComponent<GameCompletePanel>().ref_reward = engine::Ref<engine::ui::Text>(rewardText);
    }
    EXPECT_EQ(keys::read(keys::HighScore), 80);
  }
}

TEST_F(HudTest, AchievementCountersRiseInOnePass) {
  auto& panel = *winDialog->getComponent<GameCompletePanel>();
  // Several steps are due at once: a single call has to take the score counter to 5, not one step
  // per call. The score of 300 also beats the stored record of 200.
  keys::write(keys::Gold, 3600);
  keys::write(keys::Score, 300);
  keys::write(keys::HighScore, 200);
  hub().selected_Mission = 2;
  hub().selected_Level = 12;
  panel.AchievementChecker();
  EXPECT_EQ(keys::read(keys::AcheivedScoreCounter), 5);
  EXPECT_EQ(keys::read(keys::AcheivedLevelCounter), 2);
  EXPECT_EQ(keys::read(keys::HighScore), 300);
  EXPECT_EQ(engine::Prefs::getInt("Points", -1), 300);
  // The score is added to Points at each call, so a second call doubles it to 600. The checker is
  // therefore meant to run once per win.
  panel.AchievementChecker();
  EXPECT_EQ(engine::Prefs::getInt("Points", -1), 600);

  struct Case {
    // counterBefore is stored in both counters. In the last row gold and level earn no more than
    // 3, so both stay at 3.
    int mission, level, gold, counterBefore, scoreCounter, levelCounter;
  } cases[] = {
      {4, 12, 1499, 0, 0, 0},  // mission 4 leaves the level counter
      {3, 20, 2000, 0, 2, 4},
      {1, 9, 1500, 3, 3, 3},   // counters never fall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission << " level " << c.level);
    keys::write(keys::AcheivedScoreCounter, c.counterBefore);
    keys::write(keys::AcheivedLevelCounter, c.counterBefore);
    keys::write(keys::Gold, c.gold);
    hub().selected_Mission = c.mission;
    hub().selected_Level = c.level;
    panel.AchievementChecker();
    EXPECT_EQ(keys::read(keys::AcheivedScoreCounter), c.scoreCounter);
    EXPECT_EQ(keys::read(keys::AcheivedLevelCounter), c.levelCounter);
  }
}

}  // namespace
