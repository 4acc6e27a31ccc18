// The battle scene's weapon wiring, as the scene file and the zombie
// templates give it: the fire button fires the rifle, R reloads it, the
// look takes the stored sensitivity, and every zombie's head and body
// receive bullet-kit hits on the zombie's own health.

#include <gtest/gtest.h>

#include <string>

#include "actors/body_hits.h"
#include "actors/weapon_hooks.h"
#include "core/keys.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "support/game_fixture.h"

namespace {

class WeaponScene : public GameTest {
 protected:
  void load() {
    // A value returned here is an error, so an empty result means the scene has loaded. The frame
    // after it lets the components start before they are looked up.
    ASSERT_FALSE(world.loadSceneNow("GamePlay").has_value());
    frame();
    rifle = findIn<BasicInputExample>();
    ASSERT_NE(rifle, nullptr);
    ASSERT_TRUE(rifle->launcher);
  }
  // Walks the scene's roots in order and returns the first match, or null when no root holds one.
  template <class T> T* findIn() {
    for (auto& root : world.activeScene().roots())
      if (T* found = root->getComponentInChildren<T>(true)) return found;
    return nullptr;
  }

  BasicInputExample* rifle = nullptr;
};

TEST_F(WeaponScene, TheFireButtonFiresTheRifleAndRReloadsIt) {
  load();
  auto* fire = engine::GameObject::find("FireButton")->getComponent<engine::ui::Button>();
  // Twenty clicks 0.12 s apart must all count as shots, which empties the magazine of 20 exactly.
  // A refused click would show both in the count and in a round left over.
  for (int shot = 0; shot < 20; ++shot) {
    fire->click();
    run(0.12);
  }
  EXPECT_EQ(rifle->launcher->shotsFired(), 20);
  EXPECT_EQ(rifle->launcher->roundsLeft(), 0);
  world.service<engine::input::Input>().setKey(engine::input::Key::R, true);
  // Long enough for the whole reload: the rounds are checked only once it should be finished.
  run(1.1);
  EXPECT_EQ(rifle->launcher->roundsLeft(), 20);
}

TEST_F(WeaponScene, RWithAFullMagazineDoesNothing) {
  load();
  engine::GameObject* model = engine::GameObject::find("RifleModel");
  ASSERT_NE(model, nullptr);
  // A copy taken before anything moves, so the later position can be compared with it.
  const engine::Vec3 rest = model->transform().localPosition();
  world.service<engine::input::Input>().setKey(engine::input::Key::R, true);
  // The reload test below finds the rifle clearly lowered after the same 0.5 s, so a reload
  // started by mistake would be caught halfway here.
  run(0.5);
  EXPECT_FALSE(rifle->launcher->reloading());
  EXPECT_EQ(rifle->launcher->roundsLeft(), 20);
  EXPECT_NEAR(model->transform().localPosition().y, rest.y, 1e-4f) << "the rifle is not lowered";
  auto* sound = rifle->launcher->audioSource.get();
  ASSERT_NE(sound, nullptr);
  // A source that has played nothing passes too: the rule is only that the reload sound is absent.
  for (const std::string& clip : sound->playedClips()) EXPECT_NE(clip, "sounds/weapons/reload.wav");
}

// The drawn rifle is what the kit's clips move, so a shot and a reload show.
TEST_F(WeaponScene, TheRifleOnScreenKicksBackOnAShotAndDipsForAReload) {
  load();
  engine::GameObject* model = engine::GameObject::find("RifleModel");
  ASSERT_NE(model, nullptr);
  const engine::Vec3 rest = model->transform().localPosition();
  // The shot serves twice. It gives the kick to look at, and it leaves the magazine one short,
  // without which R would do nothing.
  rifle->Gun_Fire();
  // The kick is brief and has to be caught on its way: after 0.03 s the model must be more than
  // 0.02 back, and 0.3 s later it is at rest again.
  run(0.03);
  EXPECT_LT(model->transform().localPosition().z, rest.z - 0.02f) << "kicked back";
  run(0.3);
  EXPECT_NEAR(model->transform().localPosition().z, rest.z, 1e-4f) << "back at rest";

  world.service<engine::input::Input>().setKey(engine::input::Key::R, true);
  run(0.5);
  EXPECT_LT(model->transform().localPosition().y, rest.y - 0.1f) << "lowered while reloading";
  // Brings the time since the key to 1.5 s, past the end of the reload, so the model must be back
  // at its resting height.
  run(1.0);
  EXPECT_NEAR(model->transform().localPosition().y, rest.y, 1e-4f);
}

TEST_F(WeaponScene, TheLookTakesTheStoredSensitivity) {
  // Written before the scene loads, because the look takes the stored value as it starts.
  keys::write(keys::Rotation_Sensitivity, 0.8f);
  load();
  auto* look = findIn<engine::TouchLook>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->RotationSensitivity, engine::Vec2(0.8f, 0.8f));
}

TEST_F(WeaponScene, EveryZombieTemplateReceivesHeadAndBodyHitsOnItsOwnHealth) {
  for (const char* name : {"MaleZombie", "Zombie_3", "zdog_fbx", "Zombie_4"}) {
    std::string error;
    engine::TemplateRef t = world.templates().get(name, error);
    ASSERT_TRUE(t) << error;
    // Placed well ahead of the origin with no rotation; the quaternion is given w first.
    engine::GameObject& zombie = world.instantiate(*t, {0, 0, 40}, {1, 0, 0, 0});
    frame();
    EXPECT_NE(zombie.getComponent<Hit_Body>(), nullptr) << name;
    EXPECT_NE(zombie.getComponent<engine::DeadBodyHealth>(), nullptr) << name;
    auto* head = zombie.getComponentInChildren<Hit_Head>();
    ASSERT_NE(head, nullptr) << name;
    // The reference must point at this very copy. If it still led to the template or to another
    // zombie, head hits would drain the wrong health.
    EXPECT_EQ(head->RootObject.get(), &zombie) << name;
    EXPECT_EQ(head->gameObject().getComponent<engine::BoxCollider>(), nullptr) << name << ": a head hit kills through the root";
    world.destroy(zombie);
    frame();
  }
}

}  // namespace
