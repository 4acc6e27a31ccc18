// The autoplay bot in the battle scene as generated: a zombie that waits
// beyond its approach range, out of the bot's line of fire, is found,
// walked to and killed, so the battle ends.

#include <gtest/gtest.h>

#include "actors/enemy_markers.h"
#include "app/autoplay.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/scene/game_object.h"
#include "support/game_fixture.h"

namespace {

class BotInBattle : public GameTest {
 protected:
  BotInBattle() {
    Game_Controller::Instance().selected_Level = 1;
    EXPECT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
    make("-AutoPlayer").addComponent<AutoPlayer>().quitAtEnd = false;
  }

  GameController* battle() { return Game_Controller::Instance().ref_gameController.get(); }

  // Steps until `done` or `seconds` of game time; whether it held.
  template <class Done> bool runUntil(Done done, double seconds) {
    for (int i = static_cast<int>(seconds * 60); i > 0; --i) {
      frame(1.0 / 60);
      if (done()) return true;
    }
    return false;
  }
};

TEST_F(BotInBattle, walksToAZombieWaitingBeyondItsRangeBehindAHouseAndKillsIt) {
  // The tutorial skipped, the fight begins; the waves are held to nothing.
  ASSERT_TRUE(runUntil([&] { return battle() && battle()->ref_Joystic && battle()->ref_Joystic->activeInHierarchy(); }, 10));
  GameController& b = *battle();
  GameController::enemiesShouldDie = b.target_count = b.created_Obj = b.enemyDeathCounter + 1;
  frame(1.0 / 60);
  for (engine::GameObject* early : engine::GameObject::findGameObjectsWithTag("Enemy")) world.destroy(*early);
  frame(1.0 / 60);

  // Straight behind House5 as seen from the start, 34 from the player: it never
  // walks in by itself, and the centre ray cannot reach it.
  world.instantiate(*b.enemiesList.front(), {32.6f, 0, -9.6f}, engine::Quat(1, 0, 0, 0));
  engine::GameObject* player = engine::GameObject::find("Player_Controller");
  ASSERT_NE(player, nullptr);
  const engine::Vec3 start = player->transform().position();
  run(1.0, 1.0 / 60);
  ASSERT_EQ(neededZombies().size(), 1u);
  EXPECT_GT(neededZombies().front().toTarget, 30) << "out of its band";

  ASSERT_TRUE(runUntil([&] { return b.enemyDeathCounter >= b.target_count; }, 90))
      << "still " << (neededZombies().empty() ? -1 : neededZombies().front().toTarget) << " from the target";
  const float walked = glm::distance(player->transform().position(), start);
  EXPECT_GT(walked, 2) << "the bot walked toward it";
}

}  // namespace
