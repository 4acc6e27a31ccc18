// The stage menu: lock overlays, the level choice, the strip's arrows, the
// grids, the back key and the listener after a battle.

#include <vector>

#include "battle/battle_controller.h"
#include "core/keys.h"
#include "menus/stage/panel_tweens.h"
#include "stage_fixture.h"
#include "platform/audio/audio.h"
#include "platform/text/localization.h"
#include "platform/ui/widgets.h"
#include "platform/device/screen.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_system.h"

namespace {

using engine::ui::TweenProperty;

// Fixture for the stage menu scene. Tests seed the prefs first and then load the scene, since the
// locks are set up from them; after that they act through clicks and the back key, and let time
// run so that slides can finish.
class MenuTest : public StageSceneTest {
 protected:
  // Which of stage `stage`'s overlays are up, for levels 2 to 5.
  std::vector<bool> locks(int stage) {
    // The entries start at level 2, as level 1 has no overlay. An unset reference counts as not
    // up.
    std::vector<bool> up;
    for (const auto& lock : menu().lockList(stage)) up.push_back(lock && lock->activeSelf());
    return up;
  }
  void openLevelSelection() {
    click("Menu/PlayButton/Play");
    // Waits for the level selection to slide in before a test clicks on it.
    run(1.2);
  }
  // Reads where the strip is heading, not where it is, so a press can be checked at once without
  // waiting for the movement.
  float springTarget() { return menu().levelsScrollView->spring()->target.x; }
};

TEST_F(MenuTest, AFirstRunOpensLevelOneOfEveryStageAndLocksTheRest) {
  load("Menu");
  for (int stage = 1; stage <= keys::kStageCount; ++stage) {
    SCOPED_TRACE(stage);
    // The first load stores one open level for each stage, and so all four overlays are up.
    EXPECT_EQ(stored(keys::stageUnlockedLevelsKey(stage)), 1);
    EXPECT_EQ(locks(stage), (std::vector<bool>{true, true, true, true}));
  }
  EXPECT_EQ(stored("health"), 0);
}

TEST_F(MenuTest, FourOpenLevelsOfStageThreeShowTheirOverlaysOnlyFromLevelFive) {
  engine::Prefs::setInt("unloackedLevelsStage03", 4);
  load("Menu");
  // Four open levels clear the overlays of levels 2, 3 and 4 and leave the one of level 5. Stage 2
  // was not seeded and keeps its first-run locks.
  EXPECT_EQ(locks(3), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(locks(2), (std::vector<bool>{true, true, true, true}));
}

TEST_F(MenuTest, ChoosingAnOpenLevelStoresItsStageAndLevelAndLoadsTheRegionLoader) {
  engine::Prefs::setInt("unloackedLevelsStage03", 4);
  load("Menu");
  openLevelSelection();
  click("LevelsPanel/LevelsScrollView/Strip/3");
  // The grid of stage 3 has to slide in before its level buttons can be clicked.
  run(1.0);
  click("Grid3/5");  // locked: only the click sound
  // Still -1 after the press: a locked level stores neither the level nor the stage flag.
  EXPECT_EQ(stored("currentLevel"), -1);
  EXPECT_EQ(stored("isFromStage03"), -1);
  click("Grid3/4");
  EXPECT_EQ(stored("currentLevel"), 4);
  // Choosing a level writes the flag of every stage, 1 for the chosen one and 0 for the rest, so
  // no earlier choice stays set beside it.
  for (int stage = 1; stage <= keys::kStageCount; ++stage)
    EXPECT_EQ(stored(keys::isFromStageKey(stage)), stage == 3 ? 1 : 0) << stage;
  run(1.2);  // the grid slides away, then the region loader starts stage 3's region
  // The number of frames the loader needs is not fixed here, so the loop stops as soon as the
  // region is active and gives up after 30 frames.
  for (int i = 0; i < 30 && world.activeScene().name() != "GamePlayRegion03"; ++i) frame();
  EXPECT_EQ(world.activeScene().name(), "GamePlayRegion03");
}

TEST_F(MenuTest, TheArrowsStepTheStripFromStageOneToSevenAndBack) {
  load("Menu");
  openLevelSelection();
  // The steps below count from stage 1, so a wrong starting position ends the test here.
  ASSERT_FLOAT_EQ(springTarget(), -242);
  // Each press: the stage it selects and the strip's new target; one more
  // press at the end of the strip changes nothing.
  auto press = [&](const char* arrow, const std::vector<std::pair<int, float>>& steps) {
    SCOPED_TRACE(arrow);
    for (const auto& [stage, x] : steps) {
      click(std::string("LevelsPanel/") + arrow);
      EXPECT_EQ(menu().currentLevelClicked, stage);
      EXPECT_EQ(menu().currentActiveMissionsPanel, stage);
      EXPECT_FLOAT_EQ(springTarget(), x) << stage;
      run(0.3);
    }
    const auto [lastStage, lastX] = steps.back();
    click(std::string("LevelsPanel/") + arrow);
    EXPECT_EQ(menu().currentLevelClicked, lastStage);
    EXPECT_FLOAT_EQ(springTarget(), lastX);
  };
  press("Next", {{2, -725}, {3, -1210}, {4, -1670}, {5, -2130}, {6, -2590}, {7, -3050}});
  // This is not the list above reversed: stage 5 rests at -2120 when reached backwards and at
  // -2130 when reached forwards.
  press("Previous", {{6, -2590}, {5, -2120}, {4, -1670}, {3, -1210}, {2, -725}, {1, -242}});
  run(2);
  EXPECT_TRUE(menu().levelsScrollView->spring()->arrived()) << "the strip eases onto its target";
}

TEST_F(MenuTest, SelectingTheStageShownSlidesNoGridAwayAndReplaysItsSlideIn) {
  load("Menu");
  openLevelSelection();
  // MissionsPanels counts from 0, so index 0 is the grid of stage 1. The pointer stays usable
  // throughout because the scene is not loaded again.
  engine::ui::Tween* grid1 = stage::tweenOf(menu().MissionsPanels[0], TweenProperty::Position);
  ASSERT_NE(grid1, nullptr);
  // The opening slide must be over, or the tween playing later would prove nothing about the
  // clicks.
  ASSERT_FALSE(grid1->isPlaying());
  click("LevelsPanel/LevelsScrollView/Strip/1");
  // One frame is enough for a slide-away to show: the click on stage 2 further down starts one
  // within the same time.
  frame();
  EXPECT_FALSE(grid1->isPlaying()) << "no slide-away";
  run(0.85);
  EXPECT_TRUE(grid1->isPlaying());
  // Playing alone could be the tail of an older slide; progress below one half shows that it was
  // started anew.
  EXPECT_LT(grid1->progress(), 0.5f) << "it slides in again from the start";

  click("LevelsPanel/LevelsScrollView/Strip/2");  // another stage: the shown grid slides away
  frame();
  EXPECT_TRUE(grid1->isPlaying());
  EXPECT_EQ(menu().currentActiveMissionsPanel, 2);
}

TEST_F(MenuTest, ASecondBackKeyDuringTheReturnFromTheLevelsOpensTheQuitDialog) {
  load("Menu");
  openLevelSelection();
  ASSERT_EQ(menu().sceneCounter, MenuController::kLevelSelection);
  backKey();
  // The counter changes on the key press itself, while the panels are still sliding back. That is
  // why the second press, 0.3 seconds later, is taken as a press on the main menu and opens the
  // quit dialog.
  EXPECT_EQ(menu().sceneCounter, MenuController::kMainMenu);
  EXPECT_FALSE(menu().quitPanel->activeSelf());
  run(0.3);
  backKey();
  EXPECT_TRUE(menu().quitPanel->activeSelf());
  // The quit dialog replaces the menu panel, and answering No brings the panel back.
  EXPECT_FALSE(menu().menuPanel->activeSelf());
  click("Canvas/QuitPanel/Panel/No");
  EXPECT_FALSE(menu().quitPanel->activeSelf());
  EXPECT_TRUE(menu().menuPanel->activeSelf());
}

TEST_F(MenuTest, AfterABattleTheSoundObjectBecomesTheListenerAndTheFlagIsCleared) {
  // Both cases share one world. The flag is static and each load clears it, so it is set again
  // before each load.
  for (bool fromBattle : {false, true}) {
    SCOPED_TRACE(fromBattle ? "after a battle" : "no battle before");
    GameController::isFromGamePlay = fromBattle;
    load("Menu");
    engine::GameObject* sound = object("SoundController");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getComponent<engine::AudioListener>() != nullptr, fromBattle);
    EXPECT_FALSE(GameController::isFromGamePlay);
    // The sound object would otherwise still be there when the next menu loads, and object() could
    // return the old one. The frame after it lets the removal take effect.
    world.destroy(*sound);  // the next case's menu brings its own
    frame();
  }
}

}  // namespace

namespace {

TEST_F(MenuTest, TheTwoMenuFlowsOpenEachOther) {
  load("Main_MenuS");
  click("Canvas/Screens/MainMenu/Stages");
  frame();
  ASSERT_EQ(world.activeScene().name(), "Menu");
  run(0.5);
  click("Menu/PlayButton/ScreenMenus");
  frame();
  EXPECT_EQ(world.activeScene().name(), "Main_MenuS");
  EXPECT_EQ(engine::GameObject::find("SoundController"), nullptr) << "the stage menus' music stays behind";
}

}  // namespace

namespace {

TEST_F(MenuTest, TheCameraRigSlidesToTheCreditsAndBackWithATweenMadeForTheSlide) {
  load("Menu");
  auto* camera = object("Canvas/CameraUI")->getComponent<engine::ui::RectTransform>();
  auto* panels = object("Canvas/Panels")->getComponent<engine::ui::RectTransform>();
  click("Menu/PlayButton/Credits");
  run(1.2);
  // The camera and the panels move in opposite directions, each to 4000 from the centre; the way
  // back takes the camera to 2000.
  EXPECT_FLOAT_EQ(camera->anchoredPosition.x, 4000);
  EXPECT_FLOAT_EQ(panels->anchoredPosition.x, -4000);
  const auto tweens = [&] { return object("Canvas/CameraUI")->getComponents<engine::ui::Tween>().size(); };
  // Counted once the slide to the credits is over and its own tween has been removed, so that only
  // the way back adds one.
  const std::size_t sceneTweens = tweens();
  // With game time stopped, the slide still finishes in the 1.2 seconds below, but its tween
  // stays, as the removal waits on game time. Restoring the scale lets that second pass, and it
  // also keeps the stopped clock from reaching other tests.
  engine::Time::setTimeScale(0);  // the slide runs in real time
  click("Canvas/Panels/Credits/Back");
  EXPECT_EQ(tweens(), sceneTweens + 1);
  run(1.2);
  EXPECT_FLOAT_EQ(camera->anchoredPosition.x, 2000);
  engine::Time::setTimeScale(1);
  run(1.2);  // it is removed a second of game time after it began
  EXPECT_EQ(tweens(), sceneTweens);
}

// The stage flow's screens have no language menu: they speak the one chosen
// in the menus, on every panel (shown or not yet) and in the region's HUD.
TEST_F(MenuTest, TheStageFlowsScreensSpeakTheChosenLanguage) {
  // Set before any scene is loaded, so the labels have to come up translated without a language
  // change to trigger them.
  engine::Localization::setLanguage("nl");
  struct Case {
    const char* scene;
    const char* label;
    const char* dutch;
  } cases[] = {
      {"Menu", "Canvas/Panels/Main/Menu/PlayButton/Play/Label", "Spelen"},
      {"Menu", "Canvas/Panels/Main/Menu/PlayButton/Tip/Text", "Win een level om het volgende te openen."},
      {"Menu", "Canvas/Panels/Main/LevelsPanel/LevelsScrollView/Strip/4/Caption", "Fase 4: Kerkhof"},
      {"Menu", "Canvas/Panels/Main/SettingsPanel/MapOffButton/Label", "Uit"},
      {"Menu", "Canvas/Panels/Main/PopUp/Panel/Title", "Niet genoeg punten"},
      {"Menu", "Canvas/QuitPanel/Panel/Yes/Label", "Ja"},
      {"Loading", "Canvas/Title", "Laden..."},
      {"GameOver", "Canvas/Results/MissionFailed", "Level mislukt"},
      {"GameOver", "Canvas/Results/MainMenu/Label", "Hoofdmenu"},
      {"GamePlayRegion01", "Canvas/PauseDialog/Panel/Main Menu/Label", "Hoofdmenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row loads its scene afresh, even when the previous row used the same one, so no row
    // depends on another.
    ASSERT_FALSE(world.loadSceneNow(c.scene).has_value());
    engine::GameObject* label = shownAlongThePath(c.label);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getComponent<engine::ui::Text>()->text, c.dutch);
  }
}

// The stores' lists wait off screen beside the main menu; the credits sit
// on the rig to its right, where no piece of the main menu may show.
TEST_F(MenuTest, OnTheCreditsSlideNoPieceOfTheMainMenusPanelsIsOnScreen) {
  load("Menu");
  click("Menu/PlayButton/Credits");
  run(1.2);
  const engine::ui::Rect screen{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  const engine::GameObject* main = object("Canvas/Panels/Main");
  for (const engine::ui::Placed& placed : world.service<engine::ui::UiSystem>().layout()) {
    // The layout covers the whole interface, and the credits are meant to be visible, so only
    // objects below Main are checked.
    if (!placed.object->transform().isChildOf(main->transform())) continue;
    const engine::ui::Rect& r = placed.rect;
    // The comparisons are strict, so a piece that merely touches the edge does not count: one at x
    // = -100 with a width of 100 ends at 0 and is off screen.
    const bool overlaps = r.x < screen.width && r.x + r.width > 0 && r.y < screen.height && r.y + r.height > 0;
    EXPECT_FALSE(overlaps) << placed.object->name() << " at " << r.x << ", " << r.y;
  }
}

}  // namespace
