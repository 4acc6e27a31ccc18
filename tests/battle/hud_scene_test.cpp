// The GamePlay scene's HUD as a player meets it: where its buttons sit on
// screens from 4:3 to 21:9, and the pause and result dialogs worked by taps.

#include <gtest/gtest.h>

#include <limits>

#include "actors/enemy_controller.h"
#include "actors/kill_routine.h"
#include "actors/weapon_hooks.h"
#include "battle/battle_controller.h"
#include "battle/game_play_canvas_panel.h"
#include "battle/tutorial_game.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/device/screen.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/text/localization.h"
#include "platform/ui/ui_system.h"
#include "platform/weapons/rifle_kit.h"
#include "support/game_fixture.h"
#include "battle/hud_scene_fixture.h"

namespace {

using engine::ui::Rect;

// What shows at the start of a battle: every piece inside the screen and
// none over another, at 4:3, 16:9 and 21:9 and at two pixel densities.
TEST_F(HudSceneTest, TheHudStaysOnScreenAndApartFromFourByThreeToTwentyOneByNine) {
  // The battle is left at its first tutorial panel, so that panel's widgets are in the list. The
  // two counts are children of their buttons, but they too must lie outside the button's
  // rectangle, because every pair is compared. A widget added to the opening HUD belongs here as
  // well.
  const char* pieces[] = {"Canvas/PauseButton",  "Canvas/HealthBar",    "Canvas/KillText",     "Canvas/MedkitButton",
                          "Canvas/MedkitButton/MedkitCount",  "Canvas/Crosshair",    "Canvas/GrenadeButton", "Canvas/FireButton",
                          "Canvas/Tutorial1/Hint", "Canvas/Tutorial1/Next", "Canvas/StoryText", "Canvas/Rounds",
                          "Canvas/GrenadeButton/GrenadeCount"};
  // The last size is 20:9, between the two widest shapes by ratio but with the most pixels.
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2520, 1080}, std::pair{3200, 1440}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    engine::Screen::setSize(w, h);
    for (const char* a : pieces) {
      const Rect r = rectOf(a);
      EXPECT_GE(r.x, 0) << a;
      EXPECT_GE(r.y, 0) << a;
      EXPECT_LE(r.x + r.width, static_cast<float>(w)) << a;
      EXPECT_LE(r.y + r.height, static_cast<float>(h)) << a;
      for (const char* b : pieces) {
        // Comparing the pointers is enough to skip a piece against itself, as both loops walk the
        // same array.
        if (a == b) continue;
        // overlap() uses strict comparisons, so two pieces that share an edge are still apart.
        EXPECT_FALSE(overlap(r, rectOf(b))) << a << " and " << b;
      }
    }
  }
}

TEST_F(HudSceneTest, AThumbOnTheFireButtonNeverMovesTheRightJoystick) {
  object("Tutorial").getComponent<Tutorial_Game>()->skipTutorials();  // the battle starts: joysticks on
  run(0.2);
  auto& right = *object("Canvas/Joysticks/Move_Turn_Joystick_Right").getComponent<engine::input::Joystick>();
  auto& input = world.service<engine::input::Input>();
  const Rect fire = rectOf("Canvas/FireButton");
  input.touchDown(3, {fire.x + fire.width / 2, fire.y + fire.height / 2});
  frame();
  // The finger slides off the button into the right stick's zone. The touch stays with the UI
  // because its owner was settled where it went down.
  input.touchMove(3, {fire.x - 200, fire.y - 100});
  frame();
  EXPECT_FALSE(right.held());
  EXPECT_EQ(input.touch(3)->owner, engine::input::Owner::Ui);
  // The counter-check: a new finger that goes down in that zone, off the button, does take the
  // stick. Without it, a stick that never reacts would pass.
  input.touchDown(4, {fire.x - 200, fire.y});  // the same region, on no widget
  frame();
  EXPECT_TRUE(right.held());
}

TEST_F(HudSceneTest, NextMovesTheTutorialOnInTheSameTap) {
  ASSERT_TRUE(engine::GameObject::find("Canvas/Tutorial1"));
  // tap() is one frame down and one frame up with no run after it, so the panels must have changed
  // within the tap itself.
  tap("Canvas/Tutorial1/Next");
  EXPECT_FALSE(engine::GameObject::find("Canvas/Tutorial1"));
  EXPECT_TRUE(engine::GameObject::find("Canvas/Tutorial2"));
  // The two runs bracket the 11 seconds: still hidden at 10.9, out at 11.1.
  run(10.9);
  EXPECT_FALSE(sticksUp());
  run(0.2);
  EXPECT_TRUE(sticksUp()) << "the battle 11 s after the tap";
}

// Nothing tells the player to drag the sticks while they are hidden.
TEST_F(HudSceneTest, TheTutorialSpeaksOfTheSticksOnlyWhileTheyShow) {
  // Remembers whether any hint was seen. Without it, a tutorial that never mentions the sticks
  // would pass the check inside the loop.
  bool hinted = false;
  // 25 seconds at 50 frames a second, checked frame by frame so that not even a single early frame
  // of the hint slips through.
  for (int i = 0; i < 50 * 25; ++i) {
    frame();
    bool sticksHinted = false;
    // Searches the texts under the Canvas for the English word, which also matches inside
    // "joystick". It depends on the battle running in English.
    for (engine::ui::Text* t : object("Canvas").getComponentsInChildren<engine::ui::Text>())
      sticksHinted |= t->text.find("stick") != std::string::npos;
    if (sticksHinted) {
      EXPECT_TRUE(sticksUp()) << "frame " << i;
    }
    hinted |= sticksHinted;
  }
  EXPECT_TRUE(hinted) << "the sticks' hint shows once they are up";
}

TEST_F(HudSceneTest, SkippingTheTutorialPutsItsPanelsAway) {
  tap("Canvas/Tutorial1/Next");
  // The skip button is not there from the start, so this waits for it, up to 12 seconds. The
  // assertion after it confirms that the second panel is still up, or its disappearance would mean
  // nothing.
  for (int i = 0; i < 600 && !engine::GameObject::find("Canvas/SkipButton"); ++i) frame();
  ASSERT_TRUE(engine::GameObject::find("Canvas/Tutorial2"));
  tap("Canvas/SkipButton");
  EXPECT_FALSE(engine::GameObject::find("Canvas/Tutorial1"));
  EXPECT_FALSE(engine::GameObject::find("Canvas/Tutorial2"));
  EXPECT_FALSE(engine::GameObject::find("Canvas/SkipButton"));
  EXPECT_TRUE(object("Canvas/Joysticks").activeSelf()) << "the battle started";
}

// A thumb on the fire button over a zombie, the whole way: the input layer
// hands the touch to the UI, the button fires its bindings when it lifts,
// the centre shot kills, the battle counts it, and the winning kill opens
// the win dialog, which stores the score.
TEST_F(HudSceneTest, ATapOnTheFireButtonOverAZombieKillsItAndTheWinningKillStoresTheScore) {
  GameController& battle = battleWithZombiesNear();
  ASSERT_EQ(battle.enemyDeathCounter, 0);
  // Two kills win this battle: the first shows what an ordinary kill does, the second what the
  // winning one does. Both the static goal and the battle's target are set.
  GameController::enemiesShouldDie = battle.target_count = 2;
  const engine::Vec2 fire = middleOf("Canvas/FireButton");

  // The reference is kept to see this zombie die, and to make sure the next target is another one.
  EnemyController& first = aimAtTheNearestZombie();
  input().touchDown(7, fire);
  frame();
  // Checked between press and release, while the touch still exists.
  EXPECT_EQ(input().touch(7)->owner, engine::input::Owner::Ui) << "the UI claims the touch before anyone else";
  EXPECT_EQ(battle.enemyDeathCounter, 0) << "a button fires when the touch lifts";
  input().touchUp(7, fire);
  frame();
  EXPECT_FALSE(first.isAlive);
  EXPECT_EQ(battle.enemyDeathCounter, 1);
  EXPECT_EQ(centreShotKills(), 1);
  // A kill is worth 20 points here, so the two kills give 20 and then 40. Up to the end of the
  // battle the score lives in the battle alone.
  EXPECT_EQ(battle.score, 20);
  EXPECT_FALSE(engine::Prefs::hasKey("Score")) << "the score is stored when the battle ends";

  // nearestZombie() passes over dead ones, so the body of the first cannot be picked again.
  EnemyController& second = aimAtTheNearestZombie();
  ASSERT_NE(&second, &first);
  tap("Canvas/FireButton");
  EXPECT_FALSE(second.isAlive);
  EXPECT_EQ(battle.enemyDeathCounter, 2);
  EXPECT_EQ(battle.score, 40) << "the winning kill scores too";
  // Just over the 3 seconds between the win and its dialog. The score is stored when the dialog
  // opens, so reading it earlier would find nothing.
  run(3.2);
  ASSERT_TRUE(object("Canvas/WinDialog").activeSelf());
  EXPECT_EQ(keys::read(keys::Score), 40) << "the win dialog stores the battle's score";
}

TEST_F(HudSceneTest, TheRoundsLeftShowAndAnEmptyMagazineShowsAReloadCueThatReloads) {
  auto* rounds = object("Canvas/Rounds").getComponent<engine::ui::Text>();
  ASSERT_NE(rounds, nullptr);
  EXPECT_EQ(rounds->text, "20 / 20");
  EXPECT_FALSE(engine::GameObject::find("Canvas/ReloadButton")) << "no cue while rounds are left";
  // Clicked directly, without touches, since what matters here is the count of rounds and not who
  // gets the finger.
  auto* fire = object("Canvas/FireButton").getComponent<engine::ui::Button>();
  for (int shot = 0; shot < 3; ++shot) {
    // The pause gives the rifle time between shots, so that each click takes one round: three
    // clicks bring 20 down to 17.
    fire->click();
    run(0.12);
  }
  EXPECT_EQ(rounds->text, "17 / 20");
  // Carries on from the third shot, so 17 more clicks empty the magazine exactly.
  for (int shot = 3; shot < 20; ++shot) {
    fire->click();
    run(0.12);
  }
  EXPECT_EQ(rounds->text, "0 / 20");
  ASSERT_TRUE(engine::GameObject::find("Canvas/ReloadButton")) << "the cue shows on an empty magazine";
  // Measured while the cue is showing, because the tap below puts it away.
  const Rect cue = rectOf("Canvas/ReloadButton");
  for (const char* other : {"Canvas/Rounds", "Canvas/Crosshair", "Canvas/KillText", "Canvas/HealthBar"})
    EXPECT_FALSE(overlap(cue, rectOf(other))) << other;
  tap("Canvas/ReloadButton");
  EXPECT_EQ(rounds->text, "Reloading");
  EXPECT_FALSE(engine::GameObject::find("Canvas/ReloadButton"));
  // The reload takes time: the label reads "Reloading" right after the tap, and the full count is
  // expected once this run is over.
  run(1.1);
  EXPECT_EQ(rounds->text, "20 / 20");
}

// The paused battle's backdrop takes every touch: a tap on the fire button
// under it neither fires nor kills, and the same tap once resumed does both.
TEST_F(HudSceneTest, PauseAndResumeByTaps) {
  GameController& battle = battleWithZombiesNear();
  EnemyController& zombie = aimAtTheNearestZombie();
  // Taken before the pause, so one number serves both checks: unchanged after the tap under the
  // dialog, one less after the tap that fires.
  const int rounds = roundsLeft();
  tap("Canvas/PauseButton");
  // The click routine waits 0.1 seconds before it acts, so the pause is not yet in force when
  // tap() returns.
  run(0.2);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(object("Canvas/PauseDialog").activeSelf());

  // tap() aims at the button's place on the screen whatever lies over it, so this finger lands on
  // the backdrop.
  tap("Canvas/FireButton");
  EXPECT_TRUE(zombie.isAlive);
  EXPECT_EQ(battle.enemyDeathCounter, 0);
  EXPECT_EQ(roundsLeft(), rounds) << "the rifle did not fire either";

  tap("Canvas/PauseDialog/Panel/Resume");
  run(0.2);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(engine::GameObject::find("Canvas/PauseDialog"));
  aimAt(zombie);  // it walked on meanwhile
  tap("Canvas/FireButton");
  EXPECT_FALSE(zombie.isAlive) << "the same tap with no dialog over the button kills";
  EXPECT_EQ(battle.enemyDeathCounter, 1);
  EXPECT_EQ(roundsLeft(), rounds - 1);
}

TEST_F(HudSceneTest, TheBackKeyPausesTheFightAndInThePauseDialogResumesIt) {
  startFight();
  pressBack();
  run(0.2);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(object("Canvas/PauseDialog").activeSelf());
  EXPECT_FALSE(sticksUp());
  // The same key now has the opposite effect, because the pause dialog is open. It has to work
  // although game time stands still.
  pressBack();
  run(0.2);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(engine::GameObject::find("Canvas/PauseDialog"));
  EXPECT_TRUE(sticksUp()) << "fighting again";
}

TEST_F(HudSceneTest, GoingToTheBackgroundInTheFightOpensThePauseDialogBeforeTheGameIsHeldStill) {
  startFight();
  // raise() calls its listeners straight away. The checks that follow run no frame, because the
  // game may get no further frame once it is in the background.
  engine::Device::onSentToBackground().raise();  // between frames, as the window reports it
  EXPECT_EQ(engine::Time::timeScale(), 0) << "no frame needed";
  EXPECT_TRUE(object("Canvas/PauseDialog").activeSelf());
  EXPECT_FALSE(sticksUp());
  // Further frames must neither close the dialog nor start time again.
  run(0.5);
  EXPECT_TRUE(object("Canvas/PauseDialog").activeSelf()) << "coming back, the player finds the battle paused";
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

// The tutorial and the result dialogs run their own flows: leaving them
// alone keeps those flows as they are.
TEST_F(HudSceneTest, NeitherTheBackKeyNorTheBackgroundPausesTheTutorialOrTheResultDialogs) {
  enum class When { Tutorial, WinDialog, LossDialog };
  struct Case {
    const char* what;
    When when;
    bool background;  // else the back key
  } cases[] = {{"back key in the tutorial", When::Tutorial, false},
               {"background in the tutorial", When::Tutorial, true},
               {"back key over the win dialog", When::WinDialog, false},
               {"background over the win dialog", When::WinDialog, true},
               {"background over the loss dialog", When::LossDialog, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case needs a battle of its own, as the dialog opened by the case before would still be
    // there.
    ASSERT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
    // The result dialogs stop time and the scale outlives the scene, so without this the run()
    // calls of the next case would pass no game time.
    engine::Time::setTimeScale(1);
    run(0.1);
    // Fetched after the load, because each battle has its own canvas panel.
    auto* hud = Game_Controller::Instance().ref_GamePlayCanvas.get();
    if (c.when == When::WinDialog) hud->GameCompleted();
    if (c.when == When::LossDialog) hud->GameFailed();
    // One second is well inside the tutorial, and 3.2 seconds is past the 3 second delay of the
    // result dialogs.
    run(c.when == When::Tutorial ? 1.0 : 3.2);
    // Recorded and not assumed, since it differs by case: time runs in the tutorial and stands
    // still over a result dialog. What counts is that the key or the event leaves it alone.
    const float timeScale = engine::Time::timeScale();
    if (c.background) engine::Device::onSentToBackground().raise();
    else pressBack();
    run(0.3);
    EXPECT_FALSE(engine::GameObject::find("Canvas/PauseDialog"));
    EXPECT_EQ(engine::Time::timeScale(), timeScale);
  }
}

TEST_F(HudSceneTest, HomeFromTheWinDialogShowsTheLoadingScreenThatLeadsToTheMainMenu) {
  Game_Controller::Instance().ref_GamePlayCanvas->GameCompleted();
  run(3.2);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  // Level 1 pays 6 * 1 + 39 = 45 coins, and the label must show the amount that was stored.
  EXPECT_EQ(keys::read(keys::Gold), 45);
  EXPECT_EQ(object("Canvas/WinDialog/Panel/Reward").getComponent<engine::ui::Text>()->text, "45");
  tap("Canvas/WinDialog/Panel/Home");
  run(0.2);
  // Time has to run again here, or the loading screen would never reach the menu.
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(object("Canvas/LoadingScreen").activeSelf());
  run(2.5);
  EXPECT_EQ(world.activeScene().name(), "Main_MenuS");
  EXPECT_TRUE(engine::GameObject::find("Canvas/Screens/MainMenu")) << "the menu opens on its main screen";
}

TEST_F(HudSceneTest, NextFromTheWinDialogPlaysTheNextLevel) {
  Game_Controller::Instance().ref_GamePlayCanvas->GameCompleted();
  run(3.2);
  tap("Canvas/WinDialog/Panel/Next");
  run(0.5);
  // The fixture's battle is level 1, so Next selects 2 and loads the same scene again. The checks
  // after it tell the new battle from the old one with its dialog open.
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 2);
  EXPECT_EQ(world.activeScene().name(), "GamePlay");
  EXPECT_FALSE(engine::GameObject::find("Canvas/WinDialog")) << "a fresh battle";
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The player chose Japanese in the menus: the HUD's words, in the tutorial,
// the pause and the result dialogs, are Japanese as each shows.
TEST_F(HudSceneTest, EveryWordOfTheHudIsInThePlayersLanguage) {
  // The choice is stored, as the menus would leave it, and also put in force. Both come before the
  // load, so that the scene starts up in Japanese.
  keys::write(keys::Language, 3);
  engine::Localization::setLanguage("ja");
  ASSERT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
  run(0.1);
  struct Case {
    const char* label;  // shown with the panels above it
    const char* key;
  } cases[] = {
      {"Canvas/Tutorial1/Hint", "key_tutorialNext"},
      {"Canvas/Tutorial1/Next/Label", "key_next"},
      {"Canvas/SkipButton/Label", "key_skip"},
      {"Canvas/Tutorial2/Hint", "key_tutorialFire"},
      {"Canvas/StickHint", "key_stickHint"},
      {"Canvas/ReloadButton/Label", "key_reload"},
      {"Canvas/PauseDialog/Panel/Title", "key_gpaused"},
      {"Canvas/PauseDialog/Panel/Resume/Label", "key_resume"},
      {"Canvas/PauseDialog/Panel/Home/Label", "key_home"},
      {"Canvas/WinDialog/Panel/Title", "key_gcompleted"},
      {"Canvas/WinDialog/Panel/RewardLabel", "key_reward"},
      {"Canvas/WinDialog/Panel/Next/Label", "key_next"},
      {"Canvas/LossDialog/Panel/Title", "key_gfailed"},
      {"Canvas/LossDialog/Panel/Restart/Label", "key_restart"},
      {"Canvas/LoadingScreen/Title", "key_loading"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::GameObject* label = shownAlongThePath(c.label);
    ASSERT_TRUE(label);
    const std::string& shown = label->getComponent<engine::ui::Text>()->text;
    EXPECT_EQ(shown, engine::Localization::text(c.key));
    // Matching the table is not enough, since a missing translation that came out in English would
    // match as well. Looking the key up in English shows that the words differ. No frame runs in
    // between, so the label keeps its text, and Japanese is set again for the next case.
    engine::Localization::setLanguage("en");
    EXPECT_NE(shown, engine::Localization::text(c.key)) << "still English";
    engine::Localization::setLanguage("ja");
  }
}

}  // namespace
