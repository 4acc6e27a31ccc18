// The GamePlay scene's HUD as a player meets it: where its buttons sit on
// screens from 4:3 to 21:9, and the pause and result dialogs worked by taps.

#include <gtest/gtest.h>

#include "battle/battle_controller.h"
#include "battle/game_play_canvas_panel.h"
#include "battle/tutorial_game.h"
#include "core/game_controller.h"
#include "core/keys.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace {

using engine::ui::Rect;

class HudSceneTest : public GameTest {
 protected:
  HudSceneTest() {
    EXPECT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
    run(0.1);
  }
  ~HudSceneTest() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  engine::GameObject& object(const char* path) {
    engine::GameObject* o = engine::GameObject::find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Rect rectOf(const char* path) {
    const engine::ui::Placed* p = world.service<engine::ui::UiSystem>().find(object(path));
    EXPECT_NE(p, nullptr) << path;
    return p ? p->rect : Rect{};
  }
  void tap(const char* path) {
    const Rect r = rectOf(path);
    auto& input = world.service<engine::input::Input>();
    input.touchDown(7, {r.x + r.width / 2, r.y + r.height / 2});
    frame();
    input.touchUp(7, {r.x + r.width / 2, r.y + r.height / 2});
    frame();
  }
  static bool sticksUp() { return Game_Controller::Instance().ref_gameController->ref_Joystic->activeSelf(); }
  static bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
};

// What shows at the start of a battle: every piece inside the screen and
// none over another, at 4:3, 16:9 and 21:9 and at two pixel densities.
TEST_F(HudSceneTest, TheHudStaysOnScreenAndApartFromFourByThreeToTwentyOneByNine) {
  const char* pieces[] = {"Canvas/PauseButton",  "Canvas/HealthBar",    "Canvas/KillText",     "Canvas/MedkitButton",
                          "Canvas/MedkitCount",  "Canvas/Crosshair",    "Canvas/GrenadeButton", "Canvas/FireButton",
                          "Canvas/Tutorial1/Hint", "Canvas/Tutorial1/Next", "Canvas/StoryText"};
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
        if (a == b) continue;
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
  input.touchMove(3, {fire.x - 200, fire.y - 100});
  frame();
  EXPECT_FALSE(right.held());
  EXPECT_EQ(input.touch(3)->owner, engine::input::Owner::Ui);
  input.touchDown(4, {fire.x - 200, fire.y});  // the same region, on no widget
  frame();
  EXPECT_TRUE(right.held());
}

TEST_F(HudSceneTest, NextMovesTheTutorialOnInTheSameTap) {
  ASSERT_TRUE(engine::GameObject::find("Canvas/Tutorial1"));
  tap("Canvas/Tutorial1/Next");
  EXPECT_FALSE(engine::GameObject::find("Canvas/Tutorial1"));
  EXPECT_TRUE(engine::GameObject::find("Canvas/Tutorial2"));
  run(10.9);
  EXPECT_FALSE(sticksUp());
  run(0.2);
  EXPECT_TRUE(sticksUp()) << "the battle 11 s after the tap";
}

// Nothing tells the player to drag the sticks while they are hidden.
TEST_F(HudSceneTest, TheTutorialSpeaksOfTheSticksOnlyWhileTheyShow) {
  bool hinted = false;
  for (int i = 0; i < 50 * 25; ++i) {
    frame();
    bool sticksHinted = false;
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
  for (int i = 0; i < 600 && !engine::GameObject::find("Canvas/SkipButton"); ++i) frame();
  ASSERT_TRUE(engine::GameObject::find("Canvas/Tutorial2"));
  tap("Canvas/SkipButton");
  EXPECT_FALSE(engine::GameObject::find("Canvas/Tutorial1"));
  EXPECT_FALSE(engine::GameObject::find("Canvas/Tutorial2"));
  EXPECT_FALSE(engine::GameObject::find("Canvas/SkipButton"));
  EXPECT_TRUE(object("Canvas/Joysticks").activeSelf()) << "the battle started";
}

TEST_F(HudSceneTest, PauseAndResumeByTaps) {
  tap("Canvas/PauseButton");
  run(0.2);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(object("Canvas/PauseDialog").activeSelf());
  tap("Canvas/FireButton");  // under the dialog's backdrop: nothing
  tap("Canvas/PauseDialog/Panel/Resume");
  run(0.2);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(engine::GameObject::find("Canvas/PauseDialog"));
}

TEST_F(HudSceneTest, HomeFromTheWinDialogShowsTheLoadingScreenThatLeadsToTheMainMenu) {
  Game_Controller::Instance().ref_GamePlayCanvas->GameCompleted();
  run(3.2);
  ASSERT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(keys::read(keys::Gold), 45);
  EXPECT_EQ(object("Canvas/WinDialog/Panel/Reward").getComponent<engine::ui::Text>()->text, "45");
  tap("Canvas/WinDialog/Panel/Home");
  run(0.2);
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
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 2);
  EXPECT_EQ(world.activeScene().name(), "GamePlay");
  EXPECT_FALSE(engine::GameObject::find("Canvas/WinDialog")) << "a fresh battle";
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
