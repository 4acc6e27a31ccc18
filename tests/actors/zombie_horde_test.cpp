// A horde of zombies on a navigation mesh, as in a battle: the navigation
// moves them as one horde, and each still strikes only within 1.5 of the
// target and stops walking in once it is in its band.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/enemy_controller.h"
#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/anim/anim.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"
#include "support/game_fixture.h"

namespace {

using engine::Vec3;

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class ZombieHorde : public GameTest {
 protected:
  static constexpr int kZombies = 60;

  ZombieHorde() {
    make("Ground").addComponent<engine::BoxCollider>().size = {60, 1, 60};
    // Half the box's height below zero, so the top of the ground is at y 0, where the zombies
    // stand.
    engine::GameObject::find("Ground")->transform().setPosition({0, -0.5f, 0});
    engine::GameObject& crate = make("Crate");
    // The crate fills x 5 to 7 and z -3 to 3, straight between the start at x 12 and the target at
    // the origin, so the horde has to go round it.
    crate.transform().setPosition({6, 1, 0});
    crate.addComponent<engine::BoxCollider>().size = {2, 2, 6};
    make("Zombies_Target");
    make("Player_Controller");
    battle = &make("GameController").addComponent<GameController>();
    battle->ref_HealthSlider = engine::Ref<engine::ui::Image>(&make("HealthBar").addComponent<engine::ui::Image>());
    Game_Controller::Instance().selected_Level = 1;
    // Ground and crate must both exist by now for the mesh to lead round the crate. The zombies
    // come after it, so their own boxes do not shape the mesh.
    EXPECT_TRUE(world.service<engine::NavWorld>().bake(world.activeScene()));
    // Behind the crate, as if from one spawn point 12 away.
    for (int i = 0; i < kZombies; ++i) horde.push_back(&zombieAt({12, 0, 0}));
  }

  EnemyController& zombieAt(const Vec3& at) {
    engine::GameObject& z = make("MaleZombie(Clone)");
    z.transform().setPosition(at);
    auto& box = z.addComponent<engine::BoxCollider>();
    box.size = {0.6f, 1.8f, 0.6f};
    box.center = {0, 0.9f, 0};
    z.addComponent<engine::Rigidbody>().isKinematic = true;
    z.addComponent<engine::NavMeshAgent>().stoppingDistance = 1.0f;
    z.addComponent<engine::ClipPlayer>().clips = {"walk", "run", "attack1", "attack2", "idle", "crouch", "eat1"};
    return z.addComponent<EnemyController>();
  }

  GameController* battle = nullptr;
  // The components belong to the scene's objects; these pointers only watch them, and their order
  // is the index that the armed flags share.
  std::vector<EnemyController*> horde;
};

TEST_F(ZombieHorde, StrikesOnlyWithinOneAndAHalfAndRestsInItsBands) {
  // Holds each zombie's attackAgain from the frame before, so a strike is counted once, when the
  // flag turns from true to false, and not on each frame it stays false.
  std::vector<char> armed(horde.size(), 1);
  int strikers = 0;
  float farthestStrike = 0;
  // 25 s of play in 1500 frames, enough for the walk round the crate and for the crowd to settle
  // before it is judged.
  for (int f = 0; f < 25 * 60; ++f) {
    frame(1.0 / 60);
    for (std::size_t i = 0; i < horde.size(); ++i) {
      const EnemyController& z = *horde[i];
      if (armed[i] && !z.attackAgain) {
        ++strikers;
        // dist is the controller's own measure on the frame of the strike, and keeping the largest
        // lets one check cover all the strikes.
        farthestStrike = std::max(farthestStrike, z.dist);
      }
      armed[i] = z.attackAgain;
    }
  }
  EXPECT_GT(world.service<engine::NavWorld>().stats().hordeAgents, 0) << "sixty zombies make a horde";
  EXPECT_GE(strikers, 5);
  EXPECT_LT(farthestStrike, 1.5f);
  for (const EnemyController* z : horde) {
    const auto& agent = *z->gameObject().getComponent<engine::NavMeshAgent>();
    const float d = flatDistance(z->transform().position(), Vec3(0));
    // By now even a zombie that found no room near the target must have come to rest, so a crowd
    // still pushing inwards fails here.
    EXPECT_LT(glm::length(agent.velocity()), 0.05f) << "still walking at " << d;
    EXPECT_GT(d, 0.1f) << "on the target itself";
    // 12 is the flat distance of the starting point, so a zombie that never set out fails this
    // check.
    EXPECT_LT(d, 12.0f) << "never came";
  }
}

}  // namespace
