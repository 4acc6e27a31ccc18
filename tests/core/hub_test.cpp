/*
 * Exercises the hub and the shared objects around it in a fresh world for each test. The first
 * tests follow Game_Controller from its creation on first use, through scene loads, to its
 * replacement by a newer instance. The next ones load HubScene repeatedly and check that Constants
 * and ActionHandler stay single and that the template settings can be reached through the hub. The
 * last ones subscribe a small listener component to the static events of ActionHandler and
 * EventManager and check what reaches it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/action_handler.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/hub_fixture.h"
#include "core/template_settings.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"

using SingletonTest = HubTest;

TEST_F(SingletonTest, FirstUseCreatesTheHubOnAPersistentHolder) {
  Game_Controller& hub = Game_Controller::Instance();
  engine::GameObject& holder = hub.gameObject();
  EXPECT_EQ(holder.name(), "-SingletonManager");
  // Being in the persistent scene is what lets the hub outlive the scene loads in the next test.
  EXPECT_EQ(holder.scene(), &world.persistentScene());
  EXPECT_EQ(&Game_Controller::Instance(), &hub);
  EXPECT_EQ(hub.selected_Mission, 1);
  EXPECT_EQ(hub.selected_Level, 1);
}

TEST_F(SingletonTest, HubAndItsChoiceSurviveASceneLoad) {
  Game_Controller::Instance().selected_Level = 4;
  // loadSceneNow gives a result that tests false when the load succeeds, hence ASSERT_FALSE. The
  // second load replaces the scene of the first, and the chosen level must come through both.
  ASSERT_FALSE(world.loadSceneNow("HubScene"));
  step();
  ASSERT_FALSE(world.loadSceneNow("HubScene"));
  EXPECT_EQ(Game_Controller::Instance().selected_Level, 4);
}

TEST_F(SingletonTest, NewestConstructedInstanceWins) {
  Game_Controller& first = Game_Controller::Instance();
  // Constructing a second hub is enough to redirect Instance() to it. The first one still exists,
  // so a reference kept from before then points to a hub that Instance() no longer returns.
  auto& second = world.createObject("another").addComponent<Game_Controller>();
  EXPECT_NE(&first, &second);
  EXPECT_EQ(&Game_Controller::Instance(), &second);
}

TEST_F(SingletonTest, ExecuteAfterCoroutineRunsTheActionWhenTheRoutineEnds) {
  std::vector<std::string> steps;
  Game_Controller& hub = Game_Controller::Instance();
  // The lambda is a coroutine that captures by reference, and its captures live in the lambda
  // object, not in the coroutine. It needs this named variable, which lasts until the end of the
  // test; called on a temporary, it would read a dead object after the wait.
  auto routine = [&]() -> engine::Routine {
    steps.push_back("routine starts");
    co_await engine::WaitForSeconds(0.5);
    steps.push_back("routine ends");
  };
  hub.ExcecuteAfterCoroutine(routine(), [&] { steps.push_back("action"); });
  // 20 frames at 1/60 s are 0.33 s, short of the 0.5 s wait; the next 20 bring it to 0.67 s. The
  // action must come after the routine's last step and run once.
  step(20);
  EXPECT_EQ(steps, (std::vector<std::string>{"routine starts"}));
  step(20);
  EXPECT_EQ(steps, (std::vector<std::string>{"routine starts", "routine ends", "action"}));
}

using SingleInstanceTest = HubTest;

TEST_F(SingleInstanceTest, ConstantsAndActionHandlerStayOneAcrossSceneLoads) {
  ASSERT_FALSE(world.loadSceneNow("HubScene"));
  // Plain pointers are kept so that later loads can be compared by identity: an equal but newly
  // made object would not pass.
  Constants* constants = Constants::_instance.get();
  ActionHandler* handler = ActionHandler::instance.get();
  ASSERT_TRUE(constants && handler);
  EXPECT_EQ(Game_Controller::Instance().ref_Constants.get(), constants);

  for (int load = 0; load < 2; ++load) {
    ASSERT_FALSE(world.loadSceneNow("HubScene"));
    step();
    EXPECT_EQ(Constants::_instance.get(), constants);
    EXPECT_EQ(ActionHandler::instance.get(), handler);
  }
  // Counts the root objects of every scene the world lists, adding one for each that holds the
  // component. This catches a duplicate that stays alive without being the registered instance.
  int liveConstants = 0, liveHandlers = 0;
  for (engine::Scene* scene : world.scenes())
    for (auto& root : scene->roots()) {
      liveConstants += root->getComponent<Constants>() != nullptr;
      liveHandlers += root->getComponent<ActionHandler>() != nullptr;
    }
  EXPECT_EQ(liveConstants, 1);
  EXPECT_EQ(liveHandlers, 1);
}

TEST_F(SingleInstanceTest, TemplateSettingsRegisterAndAnswerByIndex) {
  ASSERT_FALSE(world.loadSceneNow("HubScene"));
  Template_Settings* theme = Game_Controller::Instance().ref_templateSettings.get();
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->get_Font(1).path, "fonts/NotoSansCJK.ttc");
  EXPECT_EQ(theme->get_BG(0).path, "sprites/button_green.png");
  // An index past the end or below zero gives an empty asset reference, not an access outside the
  // list.
  EXPECT_TRUE(theme->get_Font(7).empty());
  EXPECT_TRUE(theme->get_BG(-1).empty());
}

namespace {
// Records what it receives: show() keeps each index in order, so a missing, repeated or late call
// can be told apart, and refresh() only counts.
struct ScreenListener : engine::Component {
  ENGINE_COMPONENT(ScreenListener, engine::Component)
  std::vector<int> shown;
  int refreshes = 0;
  void show(int index) { shown.push_back(index); }
  void refresh() { ++refreshes; }
};
ENGINE_REFLECT(ScreenListener) {}
}  // namespace

using RelayTest = HubTest;

TEST_F(RelayTest, ActionHandlerRelaysToSubscribersOnly) {
  ActionHandler::setUIScreen(3);  // nobody listens: nothing happens
  ActionHandler::Update_UI();
  auto& listener = world.createObject("screens").addComponent<ScreenListener>();
  ActionHandler::ref_UIScreens.add(&listener, &ScreenListener::show);
  ActionHandler::ref_UpdateUI.add(&listener, &ScreenListener::refresh);
  ActionHandler::setUIScreen(2);
  ActionHandler::Update_UI();
  // The events are static and outlast this test's world, so a listener has to be removed before it
  // is destroyed with that world. The calls with 5 and the second update then reach nobody.
  ActionHandler::ref_UIScreens.remove(&listener, &ScreenListener::show);
  ActionHandler::ref_UIScreens.remove(&listener, &ScreenListener::show);  // not subscribed: no change
  ActionHandler::ref_UpdateUI.remove(&listener, &ScreenListener::refresh);
  ActionHandler::setUIScreen(5);
  ActionHandler::Update_UI();
  EXPECT_EQ(listener.shown, std::vector<int>{2});
  EXPECT_EQ(listener.refreshes, 1);
}

TEST_F(RelayTest, EventManagerCallsEverySubscriber) {
  EventManager::UIStatus(1);
  auto& a = world.createObject("a").addComponent<ScreenListener>();
  auto& b = world.createObject("b").addComponent<ScreenListener>();
  EventManager::updateUI.add(&a, &ScreenListener::show);
  EventManager::updateUI.add(&b, &ScreenListener::show);
  // One call reaches both listeners. The 1 sent before they subscribed is not kept for them, so
  // each list holds just the 9.
  EventManager::UIStatus(9);
  EventManager::updateUI.remove(&a, &ScreenListener::show);
  EventManager::updateUI.remove(&b, &ScreenListener::show);
  EXPECT_EQ(a.shown, std::vector<int>{9});
  EXPECT_EQ(b.shown, std::vector<int>{9});
}
