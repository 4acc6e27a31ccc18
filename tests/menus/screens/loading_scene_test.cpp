// The loading screen: its delay, the bar that follows the load, and a
// scene that cannot be loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "menus/screens/base_ui.h"
#include "menus/screens/loading_scene.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

// A loading screen built by hand beside a "Battle" object that stands for the scene being left. A
// successful load destroys both, which is why the screen can be made anew and why the bar is held
// by a Ref that can be tested for life.
class LoadingTest : public GameTest {
 protected:
  LoadingTest() {
    // Captured log text is shared between tests, so it is emptied before messages are looked for.
    engine::log::clearCaptured();
    battle = &make("Battle");
    makeScreen();
  }

  void makeScreen() {
    screen = &make("LoadingScreen");
    // Off before the loader is added, so the delay starts when a test shows the screen and not
    // while it is being built.
    screen->setActive(false);
    loader = &screen->addComponent<loadingScene>();
    bar = engine::Ref<engine::ui::Image>(make("Bar", screen).addComponent<engine::ui::Image>());
    loader->ref_Loadig_Bar = engine::Ref<engine::GameObject>(&bar->gameObject());
  }

  engine::GameObject* battle = nullptr;
  engine::GameObject* screen = nullptr;
  loadingScene* loader = nullptr;
  engine::Ref<engine::ui::Image> bar;  // goes with its scene when the load swaps it out
};

TEST_F(LoadingTest, TwoSecondsAfterShowingItLoadsItsSceneAndTheBarFollows) {
  // Each case fills the source that must be ignored with something else. With isGamePlay off the
  // second list entry is loaded and "nowhere" is not tried; with it on next_Scene is loaded and
  // the list may be empty.
  struct Case {
    bool isGamePlay;
    std::vector<std::string> list;
    std::string next;
  } cases[] = {{false, {"GamePlay", "Splash"}, "nowhere"}, {true, {}, "Splash"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isGamePlay ? "gameplay" : "list");
    loader->isGamePlay = c.isGamePlay;
    loader->ref_sceneList = c.list;
    loader->next_Scene = c.next;
    screen->setActive(true);
    run(1.9);
    EXPECT_FALSE(loader->canLoad);
    EXPECT_EQ(bar->fillAmount(), 0);
    // The bar frame by frame, for as long as its scene lives.
    std::vector<float> fills;
    // Fifty frames are the upper limit. The bar is tested again after each frame, because that
    // frame may be the one that destroys it.
    for (int frames = 0; frames < 50 && bar; ++frames) {
      frame();
      if (bar) fills.push_back(bar->fillAmount());
    }
    ASSERT_FALSE(bar) << "the load swaps the scene out within a second";
    EXPECT_EQ(world.activeScene().name(), "Splash");
    // Sorted values mean that the bar never moves back, even though its speed is left open.
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](float f) { return f > 0 && f < 1; }))
        << "the bar shows the load part done before the swap";
    makeScreen();  // a fresh battle for the next case
  }
}

TEST_F(LoadingTest, AMissingSceneIsLoggedAndTheBattleStaysAsItIs) {
  loader->ref_sceneList = {"GamePlay", "NoSuchScene"};
  screen->setActive(true);
  run(2.5);
  EXPECT_NE(engine::log::captured().find("NoSuchScene"), std::string::npos) << engine::log::captured();
  EXPECT_NE(engine::log::captured().find("staying in this scene"), std::string::npos);
  EXPECT_FALSE(screen->activeSelf()) << "the screen gives the battle back";
  EXPECT_TRUE(battle->activeInHierarchy());
  EXPECT_FALSE(loader->canLoad);

  // Emptied again so that the message below can only come from the second attempt. It also shows
  // that a failed load leaves the screen able to start its delay over.
  engine::log::clearCaptured();
  screen->setActive(true);  // Home again: it tries again
  run(2.5);
  EXPECT_NE(engine::log::captured().find("staying in this scene"), std::string::npos);
}

TEST_F(LoadingTest, AListWithoutItsSecondEntryIsReportedNotRead) {
  // The scene to load is the second entry, index 1, so a list of one has to be caught before it is
  // read.
  loader->ref_sceneList = {"GamePlay"};
  screen->setActive(true);
  run(2.1);
  EXPECT_NE(engine::log::captured().find("ref_sceneList has no element 1"), std::string::npos);
  EXPECT_TRUE(battle->activeInHierarchy());
}

TEST_F(LoadingTest, BaseUiButtonsOnlyClick) {
  auto& screenUi = make("Pause").addComponent<BaseUI>();
  for (const char* name : {"Resume", "Home", "Restart", "Next", "Other"}) screenUi.ButtonClicked(name);
  run(0.2);
  EXPECT_FALSE(screenUi.hasRunningRoutines());
  // The three are Battle, LoadingScreen and Pause; the bar is a child and does not count as a
  // root.
  EXPECT_EQ(world.activeScene().roots().size(), 3u) << "nothing loaded, nothing made";
}

}  // namespace
