// The autoplay bot in the battle scene as generated: it plays the way a
// player does, through the input layer, and a zombie that waits beyond its
// approach range, out of the bot's line of fire, is found, walked to and
// killed, so the battle ends.

#include <gtest/gtest.h>

#include "actors/enemy_markers.h"
#include "actors/kill_routine.h"
#include "app/autoplay.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace {

class BotInBattle : public GameTest {
 protected:
  explicit BotInBattle(int level = 1) {
    Game_Controller::Instance().selected_Level = level;
    EXPECT_EQ(world.loadSceneNow("GamePlay"), std::nullopt);
    bot = &make("-AutoPlayer").addComponent<AutoPlayer>();
    bot->quitAtEnd = false;
  }

  // Counts the touches that ended on the fire button after the UI had
  // claimed them: the taps a thumb gives.
  void watchFireTaps() {
    world.addHook(engine::FrameHook::GuiPass, [this] {
      engine::GameObject* fire = engine::GameObject::find("FireButton");
      const engine::ui::Placed* placed = fire ? world.service<engine::ui::UiSystem>().find(*fire) : nullptr;
      if (!placed) return;
      for (const engine::input::Touch& t : world.service<engine::input::Input>().touches())
        if (t.phase == engine::input::Phase::Ended && t.owner == engine::input::Owner::Ui && placed->rect.contains(t.startPosition))
          ++fireTaps;
    }, engine::HookPlace::Before);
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

  AutoPlayer* bot = nullptr;
  int fireTaps = 0;
};

TEST_F(BotInBattle, itsShotsAtNearZombiesAreTapsOnTheFireButtonThatTheUiClaims) {
  watchFireTaps();
  ASSERT_TRUE(runUntil([&] { return !bot->summary().empty(); }, 120)) << "the battle never ended";
  EXPECT_NE(bot->summary().find("result won"), std::string::npos) << bot->summary();
  const int centreShots = world.service<KillTally>().of(KillWeapon::CentreShot);
  EXPECT_GT(centreShots, 0) << bot->summary();
  EXPECT_GE(fireTaps, centreShots) << "every centre-shot kill came from a tap";
}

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

// Level 5 brings two gunmen and a wounded person into the village.
class BotInBattleWithGunmen : public BotInBattle {
 protected:
  BotInBattleWithGunmen() : BotInBattle(5) {}
};

TEST_F(BotInBattleWithGunmen, answersTheGunmenAndHealsTheWoundedOnItsWayToAWin) {
  // What earlier battles left in the world's tally, as a bot that joins a
  // run later (the stage flow's fighter) finds it; the summary is this battle's.
  BattleTally& tally = world.service<BattleTally>();
  tally.gunmenDown = 3;
  tally.peopleHealed = 4;
  ASSERT_TRUE(runUntil([&] { return !bot->summary().empty(); }, 150)) << "the battle never ended";
  EXPECT_NE(bot->summary().find("result won"), std::string::npos) << bot->summary();
  EXPECT_EQ(tally.gunmenDown, 3 + 2) << bot->summary();
  EXPECT_EQ(tally.peopleHealed, 4 + 1) << bot->summary();
  EXPECT_NE(bot->summary().find("gunmen killed 2, people healed 1"), std::string::npos) << bot->summary();
  EXPECT_LT(battle()->playerHealthBarWidth, 100) << "the gunmen's shots found the player";
}

}  // namespace
