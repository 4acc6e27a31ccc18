// The autoplay bot plays the way a player does, through the input layer.

#include <gtest/gtest.h>

#include "actors/kill_routine.h"
#include "app/autoplay.h"
#include "core/game_controller.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace {

class AutoPlayerTest : public GameTest {
 protected:
  // Counts the touches that ended on the fire button after the UI had
  // claimed them: the taps a thumb gives.
  void watchFireTaps() {
    world.addHook(engine::FramePhase::BeforeGui, [this] {
      engine::GameObject* fire = engine::GameObject::find("FireButton");
      const engine::ui::Placed* placed = fire ? world.service<engine::ui::UiSystem>().find(*fire) : nullptr;
      if (!placed) return;
      for (const engine::input::Touch& t : world.service<engine::input::Input>().touches())
        if (t.phase == engine::input::Phase::Ended && t.owner == engine::input::Owner::Ui && placed->rect.contains(t.startPosition))
          ++fireTaps;
    });
  }

  int fireTaps = 0;
};

TEST_F(AutoPlayerTest, ItsShotsAtNearZombiesAreTapsOnTheFireButtonThatTheUiClaims) {
  engine::Random::seed(7);
  Game_Controller::Instance().selected_Level = 1;
  ASSERT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
  engine::GameObject& holder = world.createObject("-AutoPlayer");
  world.dontDestroyOnLoad(holder);
  AutoPlayer& bot = holder.addComponent<AutoPlayer>();
  bot.quitAtEnd = false;
  watchFireTaps();
  for (int i = 0; i < 60 * 120 && bot.summary().empty(); ++i) frame(1.0 / 60);

  EXPECT_NE(bot.summary().find("result won"), std::string::npos) << bot.summary();
  const int centreShots = world.service<KillTally>().of(KillWeapon::CentreShot);
  EXPECT_GT(centreShots, 0) << bot.summary();
  EXPECT_GE(fireTaps, centreShots) << "every centre-shot kill came from a tap";
}

}  // namespace
