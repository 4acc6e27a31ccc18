/*
 * Runs battles built in code and checks spawning, kill targets, damage, score and the values a
 * battle stores. makeBattle creates the objects and runs one frame, in which the controller
 * prepares itself and draws a random kill target. forceTarget then replaces that draw, and
 * set_basic_Stuff starts the waves. From there tests report kills through UpdateGameStatus or hits
 * through updatePlayerHealthBar, and let time pass until a dialog opens. The target and the score
 * flag are static, so they carry over from one controller to the next within a world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/battle_controller.h"
#include "battle/game_play_canvas_panel.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "platform/scene/template.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

class BattleTest : public GameTest {
 protected:
  // A battle with `spawnPoints` spawn points, a health bar and a HUD, and a
  // plain template as its only enemy kind.
  GameController& makeBattle(int spawnPoints) {
    // The tag is what killEachOnArrival searches for, and the name gives the copies their
    // "Walker(Clone)".
    auto root = std::make_shared<nlohmann::json>(nlohmann::json{{"name", "Walker"}, {"tag", "Enemy"}});
    world.templates().add(std::make_shared<engine::Template>("Walker", "Walker.json", root));
    std::string error;
    engine::TemplateRef walker = world.templates().get("Walker", error);

    engine::GameObject& spawns = make("Spawns");
    auto& battle = make("GameController").addComponent<GameController>();
    for (int i = 0; i < spawnPoints; ++i) {
      engine::GameObject& point = make("Spawn" + std::to_string(i), &spawns);
      // The points stand one unit apart, at x 20 to 24 for five of them. Their number sets the
      // size of a full wave.
      point.transform().setPosition({20.0f + i, 0, 0});
      EnemyMeta meta;
      meta.ref_startingPOS = engine::Ref<engine::GameObject>(&point);
      battle.ref_totalEnemiesMetas.push_back(meta);
    }
    battle.enemiesList = {walker};
    health = &make("HealthBar").addComponent<engine::ui::Image>();
    battle.ref_HealthSlider = engine::Ref<engine::ui::Image>(health);
    joystick = &make("Joysticks");
    // The joysticks start inactive so that a test can see the battle switch them on.
    joystick->setActive(false);
    battle.ref_Joystic = engine::Ref<engine::GameObject>(joystick);
    lossDialog = &make("LossDialog");
    lossDialog->setActive(false);
    winDialog = &make("WinDialog");
    winDialog->setActive(false);
    auto& hud = make("Canvas").addComponent<GamePlayCanvasPanel>();
    // The panels are found by index: 0 is pause, left empty here, 1 is win and 2 is loss.
    hud.ref_gameStatusPanel = {engine::Ref<engine::GameObject>(), engine::Ref<engine::GameObject>(winDialog),
                               engine::Ref<engine::GameObject>(lossDialog)};
    frame();  // first active: preparation
    return battle;
  }

  void forceTarget(GameController& battle, int target) {
    // The target lives in a static and in a copy on the controller, and both must agree. Call this
    // after makeBattle, whose preparation draws a target of its own.
    GameController::enemiesShouldDie = target;
    battle.target_count = target;
  }

  // A player who kills every enemy in the frame it appears: each kill comes
  // before the running wave ends, so the next wave starts on top of it.
  // Returns how many enemies were created in `seconds`.
  int killEachOnArrival(GameController& battle, double seconds) {
    int created = 0;
    // Time is counted at 50 frames a second, so 10 seconds is about 500 passes.
    for (double t = 0; t < seconds; t += 1.0 / 50.0) {
      frame();
      for (engine::GameObject* enemy : engine::GameObject::findGameObjectsWithTag("Enemy")) {
        // An enemy is switched off when it is killed, so the activeSelf check keeps it from being
        // counted twice.
        if (enemy->name() != "Walker(Clone)" || !enemy->activeSelf()) continue;
        enemy->setActive(false);
        ++created;
        battle.UpdateGameStatus();
      }
    }
    return created;
  }

  engine::ui::Image* health = nullptr;
  engine::GameObject* joystick = nullptr;
  engine::GameObject* winDialog = nullptr;
  engine::GameObject* lossDialog = nullptr;
};

TEST_F(BattleTest, PreparationDrawsALevelOneTargetAndWritesTheKillText) {
  // The level must be chosen before makeBattle, because the target is drawn during its frame.
  Game_Controller::Instance().selected_Level = 1;
  GameController& battle = makeBattle(5);
  EXPECT_GE(battle.target_count, 8);
  EXPECT_LE(battle.target_count, 12);
  // The fallback of -1 separates a stored 0 from a key that was never written.
  EXPECT_EQ(engine::Prefs::getInt("missionComplete", -1), 0);
  EXPECT_TRUE(GameController::isFromGamePlay);
  EXPECT_EQ(Game_Controller::Instance().ref_gameController.get(), &battle);
}

TEST_F(BattleTest, KillTargetsRiseWithTheLevelAndNeverVanish) {
  // Both ends of a band are allowed values. Levels on either side of each change are listed, such
  // as 3 and 4, and level 40 shows that the last band has no upper limit at 11.
  struct Band {
    int level, low, high;
  } bands[] = {{1, 8, 12}, {3, 8, 12}, {4, 12, 19}, {6, 12, 19}, {7, 20, 24}, {8, 20, 24},
               {9, 24, 30}, {10, 24, 30}, {11, 30, 36}, {40, 30, 36}};
  GameController& battle = makeBattle(1);
  for (const Band& b : bands) {
    Game_Controller::Instance().selected_Level = b.level;
    // The draw is random, so each level is tried 50 times to give values outside the band a chance
    // to appear.
    for (int draw = 0; draw < 50; ++draw) {
      battle.TotalEnemiesToGenerate();
      EXPECT_GE(GameController::enemiesShouldDie, b.low) << "level " << b.level;
      EXPECT_LE(GameController::enemiesShouldDie, b.high) << "level " << b.level;
    }
  }
}

TEST_F(BattleTest, FiveSpawnPointsAndTargetTwelveSpawnWavesOfFiveFiveAndTwo) {
  GameController& battle = makeBattle(5);
  forceTarget(battle, 12);
  battle.set_basic_Stuff();
  EXPECT_TRUE(joystick->activeSelf());
  run(1.0);
  EXPECT_EQ(countNamed("Walker(Clone)"), 5);
  // Four of the five enemies are enough to bring the next wave. The totals go from 5 to 10, and
  // then only 2 more appear because the target of 12 leaves no room for a full wave.
  for (int kill = 0; kill < 4; ++kill) battle.UpdateGameStatus();
  run(1.0);
  EXPECT_EQ(countNamed("Walker(Clone)"), 10);
  for (int kill = 0; kill < 4; ++kill) battle.UpdateGameStatus();
  run(1.0);
  EXPECT_EQ(countNamed("Walker(Clone)"), 12);
  for (int kill = 0; kill < 4; ++kill) battle.UpdateGameStatus();
  run(1.0);
  // With the target reached, the count must stay at 12 although all the kills are in.
  EXPECT_EQ(countNamed("Walker(Clone)"), 12);
  EXPECT_EQ(battle.enemyDeathCounter, 12);
  run(3.0);
  EXPECT_TRUE(winDialog->activeSelf()) << "the 12th kill wins; the dialog opens 3 s later";
}

TEST_F(BattleTest, QuickKillsOverlapWavesYetTheBattleCreatesExactlyItsTargetAndIsWon) {
  struct Case {
    // Most targets do not divide evenly by the points: 17 with three points needs five full waves
    // and one of 2, and 9 with two points needs four and one of 1. Overlapping waves must not
    // create more than that.
    int spawnPoints, target;
  } cases[] = {{5, 12}, {5, 20}, {5, 24}, {3, 17}, {2, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.spawnPoints << " spawn points, target " << c.target);
    GameController& battle = makeBattle(c.spawnPoints);
    forceTarget(battle, c.target);
    battle.set_basic_Stuff();
    EXPECT_EQ(killEachOnArrival(battle, 10.0), c.target);
    EXPECT_EQ(battle.enemyDeathCounter, c.target);
    EXPECT_TRUE(winDialog->activeSelf());
    // The finished controller is removed before the next case builds its own, so that only one
    // battle is running at a time.
    world.destroy(battle.gameObject());
    frame();
  }
}

TEST_F(BattleTest, ASingleSpawnPointSpawnsOnlyTheFirstWave) {
  GameController& battle = makeBattle(1);
  forceTarget(battle, 10);
  battle.set_basic_Stuff();
  run(1.0);
  // Five kills are reported though only one enemy exists, and still no second wave may come.
  for (int kill = 0; kill < 5; ++kill) battle.UpdateGameStatus();
  run(2.0);
  EXPECT_EQ(countNamed("Walker(Clone)"), 1);
}

TEST_F(BattleTest, APausedBattleSpawnsNothing) {
  GameController& battle = makeBattle(5);
  forceTarget(battle, 12);
  battle.set_basic_Stuff();
  battle.pauseMethod();
  // Two seconds is longer than a first wave needs, as the single second after resuming shows, so a
  // count of 0 means the pause holds it back.
  run(2.0);
  EXPECT_EQ(countNamed("Walker(Clone)"), 0);
  battle.resumeMethod();
  run(1.0);
  EXPECT_EQ(countNamed("Walker(Clone)"), 5);
}

TEST_F(BattleTest, EachHitTakesTheLevelsShareOfTheBar) {
  GameController& battle = makeBattle(1);
  struct Case {
    int level;
    // The share is one hundredth for each level plus one more, capped at 0.15: level 5 takes 0.06,
    // level 13 takes 0.14, and levels 14 and 20 both take 0.15.
    float damage;
  } cases[] = {{1, 0.02f}, {5, 0.06f}, {13, 0.14f}, {14, 0.15f}, {20, 0.15f}};
  for (const Case& c : cases) {
    Game_Controller::Instance().selected_Level = c.level;
    // The bar is refilled for each case so that earlier hits do not add up.
    health->setFillAmount(1);
    battle.updatePlayerHealthBar();
    EXPECT_NEAR(health->fillAmount(), 1 - c.damage, 1e-6) << "level " << c.level;
  }
}

TEST_F(BattleTest, TheBarAtOneTenthLosesAndJustAboveDoesNot) {
  GameController& battle = makeBattle(1);
  Game_Controller::Instance().selected_Level = 1;
  // A level 1 hit takes 0.02, so 0.1201 falls to 0.1001 and 0.12 falls to 0.1. The limit itself
  // already counts as a loss.
  health->setFillAmount(0.1201f);
  battle.updatePlayerHealthBar();
  EXPECT_FALSE(battle.is_GameEventComplete) << "0.1001 plays on";
  health->setFillAmount(0.12f);
  battle.updatePlayerHealthBar();
  EXPECT_TRUE(battle.is_GameEventComplete) << "0.1 loses";
  EXPECT_FALSE(joystick->activeSelf());
  const float after = health->fillAmount();
  battle.updatePlayerHealthBar();
  EXPECT_FLOAT_EQ(health->fillAmount(), after) << "no hit lands once the player is dead";
  // The loss dialog opens about three seconds after the last hit, like the win dialog.
  run(3.1);
  EXPECT_TRUE(lossDialog->activeSelf());
}

TEST_F(BattleTest, OnlyKillsReportedWithTheFlagScore) {
  GameController& battle = makeBattle(5);
  // A target of 30 keeps the two kills below from ending the battle.
  forceTarget(battle, 30);
  battle.UpdateGameStatus();
  GameController::addScore = true;
  // The first kill adds nothing and this one adds 20. Reporting it also clears the flag, so the
  // flag must be raised again for each kill that should score.
  battle.UpdateGameStatus();
  EXPECT_EQ(battle.score, 20);
  EXPECT_FALSE(GameController::addScore);
}

TEST_F(BattleTest, StoredStageHealthPackShowsItsBonusOnly) {
  struct Case {
    int stored;
    bool h1, h2, h3;
  } cases[] = {{2, false, true, false}, {0, true, true, true}};
  for (const Case& c : cases) {
    // The value is stored before the controller's first frame. A stored 2 leaves only the second
    // object active, while 0 leaves all three as they were made.
    engine::Prefs::setInt("health", c.stored);
    engine::GameObject& a = make("h1");
    engine::GameObject& b = make("h2");
    engine::GameObject& d = make("h3");
    auto& battle = make("Battle" + std::to_string(c.stored)).addComponent<GameController>();
    battle.h1 = engine::Ref<engine::GameObject>(&a);
    battle.h2 = engine::Ref<engine::GameObject>(&b);
    battle.h3 = engine::Ref<engine::GameObject>(&d);
    frame();
    EXPECT_EQ(a.activeSelf(), c.h1) << c.stored;
    EXPECT_EQ(b.activeSelf(), c.h2) << c.stored;
    EXPECT_EQ(d.activeSelf(), c.h3) << c.stored;
  }
}

TEST_F(BattleTest, LeavingTheBattleInitialisesTheHighScore) {
  GameController& battle = makeBattle(1);
  EXPECT_FALSE(engine::Prefs::hasKey("HighScore"));
  // The key is written as the controller goes away, so it is absent before this call and 0 after
  // the next frame.
  world.destroy(battle.gameObject());
  frame();
  EXPECT_TRUE(engine::Prefs::hasKey("HighScore"));
  EXPECT_EQ(engine::Prefs::getInt("HighScore", -1), 0);
}

// The class-wide flags last for a run (one battle to the next), not longer:
// a new world, as a new run makes, starts them from their first values.
TEST_F(BattleTest, ANewRunStartsTheClassWideFlagsAfresh) {
  GameController& battle = makeBattle(1);
  // Each flag is moved away from its first value, so that the checks below cannot pass by
  // accident. isFromGamePlay was already raised by the preparation.
  forceTarget(battle, 3);
  GameController::addScore = true;
  GameController::heathMultiplier = 35;
  Constants::isDialougeScreen = true;
  Constants::isValidPurchase = true;
  ASSERT_TRUE(GameController::isFromGamePlay);

  // Constructing a world is enough to reset the statics, even while the fixture's own world still
  // exists.
  engine::World nextRun;
  EXPECT_FALSE(GameController::addScore);
  EXPECT_FALSE(GameController::isFromGamePlay);
  EXPECT_EQ(GameController::enemiesShouldDie, 0);
  EXPECT_EQ(GameController::heathMultiplier, 20);
  EXPECT_FALSE(Constants::isDialougeScreen);
  EXPECT_FALSE(Constants::isValidPurchase);
}

}  // namespace
