// Grenades: the throw and its count, the flight that bounces off the
// ground, the fuse that a pause holds, the blast that kills through the
// enemies' damage handlers, and the camera's shake.

#include <gtest/gtest.h>

#include <string>

#include "actors/enemy_controller.h"
#include "actors/grenade.h"
#include "actors/kill_routine.h"
#include "actors/weapon_hooks.h"
#include "kill_fixture.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/store/prefs.h"
#include "platform/ui/widgets.h"

namespace {

using engine::Vec3;

// Throws come from the eye, which carries the camera, the shaker and the thrower. The ground box
// is 1 thick and centred at -0.5, so its top is at y = 0 and heights in the tests read as heights
// above ground.
class GrenadeTest : public KillTest {
 protected:
  GrenadeTest() {
    engine::GameObject& ground = make("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {100, 1, 100};
    engine::GameObject& eye = make("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 1.6f, 0});
    eye.addComponent<engine::Camera>();
    shaker = &eye.addComponent<CameraShake>();
    thrower = &eye.addComponent<GrenadeThrower>();
    std::string error;
    thrower->grenade = world.templates().get("GrenadeLive", error);
    EXPECT_TRUE(thrower->grenade) << error;
    // farTarget has to follow the first frame, and its kill target of 100 keeps the few kills of a
    // test from reaching it.
    frame();
    farTarget();
  }

  // A zombie standing at `at` with the damage handler a blast kills it through.
  engine::GameObject& zombieAt(const std::string& name, const Vec3& at) {
    engine::GameObject& root = make(name);
    root.setTag("Enemy");
    root.transform().setPosition(at);
    root.addComponent<engine::BoxCollider>().center = {0, 0.75f, 0};
    root.addComponent<EnemyController>();
    auto& health = make("Health", &root).addComponent<EnemyDamageHandler>();
    // The body has to outlast its death, because the tests read isAlive, the collider and the
    // health afterwards.
    health.destroyOnDeath = false;
    health.EnemySoldier = engine::Ref<engine::GameObject>(&root);
    return root;
  }

  // A grenade lying at `at`, its fuse long, about to be set off by hand.
  Grenade& grenadeAt(const Vec3& at) {
    // This goes through a real throw, so it uses up one of the thrower's grenades. The long fuse
    // is set before the next frame, and the zero launch takes away the speed of the throw so that
    // the grenade stays near `at`.
    thrower->Throw();
    Grenade* g = live();
    g->fuseTime = 100;
    frame();
    g->transform().setPosition(at);
    g->launch(Vec3(0));
    return *g;
  }
  static float healthOf(engine::GameObject& zombie) {
    return zombie.getComponentInChildren<EnemyDamageHandler>(true)->health;
  }

  // Looked up by name on every call, since a burst removes the grenade and a kept pointer would
  // dangle. Null means that no grenade is left in the scene.
  Grenade* live() {
    engine::GameObject* g = engine::GameObject::find("GrenadeLive(Clone)");
    return g ? g->getComponent<Grenade>() : nullptr;
  }

  CameraShake* shaker;
  GrenadeThrower* thrower;
};

TEST_F(GrenadeTest, EachThrowUsesOneGrenadeUntilNoneIsLeftOrThePlayerHasDied) {
  thrower->grenades = 2;
  struct Step {
    const char* what;
    bool playerDead;
    // The rows build on each other. Starting from 2, the throw after death costs nothing and adds
    // nothing (1 left, 1 thrown), the next one works again (0 and 2), and the last finds the count
    // at zero and leaves it there.
    int leftAfter, thrownAfter;
  } steps[] = {{"first", false, 1, 1}, {"after death", true, 1, 1}, {"second", false, 0, 2}, {"none left", false, 0, 2}};
  for (const Step& s : steps) {
    battle->is_GameEventComplete = s.playerDead;
    thrower->Throw();
    frame();
    EXPECT_EQ(thrower->grenades, s.leftAfter) << s.what;
    EXPECT_EQ(thrower->thrown(), s.thrownAfter) << s.what;
    EXPECT_EQ(countNamed("GrenadeLive(Clone)"), s.thrownAfter) << s.what;
  }
}

TEST_F(GrenadeTest, AGrenadeFliesForwardBouncesAndComesToRestOnTheGround) {
  thrower->Throw();
  ASSERT_NE(live(), nullptr);
  // The fuse must outlast the 3 s watched here, or live() would turn null in the middle of the
  // loop.
  live()->fuseTime = 100;
  float lowest = 10;
  bool bounced = false;
  for (int i = 0; i < 100; ++i) {  // 2 s
    const float vyBefore = live()->velocity().y;
    frame();
    lowest = std::min(lowest, live()->transform().position().y);
    // A bounce is a frame that starts with the grenade falling and ends with it rising.
    bounced = bounced || (vyBefore < 0 && live()->velocity().y > 0);
  }
  EXPECT_TRUE(bounced);
  EXPECT_GE(lowest, 0) << "it never sinks into the ground";
  const Vec3 rest = live()->transform().position();
  EXPECT_GT(rest.z, 8) << "thrown along the look";
  EXPECT_LT(rest.y, 0.2f);
  run(1);
  EXPECT_NEAR(glm::distance(live()->transform().position(), rest), 0, 0.3f) << "it has all but stopped";
}

TEST_F(GrenadeTest, TheBlastKillsTheLiveEnemiesInsideItOnceEachAndLeavesItsExplosion) {
  // Distances from the grenade along the ground: near1 1, near2 about 3.6 (3 across, 2 along),
  // dying 2, far 7. Only the last is outside the blast, so the dying one is spared for its state
  // and not for its distance.
  Grenade* g = &grenadeAt({0, 0.1f, 10});
  engine::GameObject& near1 = zombieAt("MaleZombie(Clone)", {1, 0, 10});
  engine::GameObject& near2 = zombieAt("Zombie_3(Clone)", {-3, 0, 12});
  engine::GameObject& dying = zombieAt("zdog_fbx(Clone)", {0, 0, 8});
  engine::GameObject& far = zombieAt("MaleZombie(Clone)", {0, 0, 17});
  frame();
  // canEnemyDie alone does not raise enemyDeathCounter, so the 2 expected below come from the
  // blast.
  dying.getComponent<EnemyController>()->canEnemyDie();  // shot already
  g->Explode();
  // Read before the next frame, which removes the grenade and leaves `g` dangling.
  EXPECT_EQ(g->killedByLastBurst(), 2);
  frame();  // the grenade goes
  EXPECT_EQ(battle->enemyDeathCounter, 2) << "the two near ones; the dying one was counted by its shot";
  EXPECT_FALSE(near1.getComponent<EnemyController>()->isAlive);
  EXPECT_FALSE(near2.getComponent<EnemyController>()->isAlive);
  EXPECT_TRUE(far.getComponent<EnemyController>()->isAlive);
  EXPECT_FLOAT_EQ(healthOf(far), 100);
  EXPECT_FALSE(near1.getComponent<engine::BoxCollider>()->enabled()) << "a fallen zombie takes no more shots";
  EXPECT_EQ(world.service<KillTally>().of(KillWeapon::DamageHandler), 2);
  EXPECT_EQ(countNamed("GrenadeLive(Clone)"), 0);
  EXPECT_EQ(countNamed("GrenadeExplosion(Clone)"), 1);
  EXPECT_TRUE(shaker->shaking());
}

TEST_F(GrenadeTest, AWeakBlastOnlyWoundsWhatItReaches) {
  Grenade& g = grenadeAt({0, 0.1f, 10});
  // 100 - 40 leaves 60: at a distance of 1 the damage arrives whole, and a handler with health
  // left does not kill.
  g.damage = 40;
  engine::GameObject& wounded = zombieAt("MaleZombie(Clone)", {1, 0, 10});
  frame();
  g.Explode();
  frame();
  EXPECT_TRUE(wounded.getComponent<EnemyController>()->isAlive);
  EXPECT_FLOAT_EQ(healthOf(wounded), 60);
  EXPECT_EQ(battle->enemyDeathCounter, 0);
}

TEST_F(GrenadeTest, TheFuseBurnsInGameTimeSoAPauseHoldsIt) {
  thrower->Throw();
  ASSERT_NE(live(), nullptr);
  const float fuse = live()->fuseTime;
  // Half a second of fuse is left when the pause begins. A fuse burning in real time would go off
  // during the 5 s; held, it needs only the last 0.6 s, which takes it 0.1 s past its end.
  run(fuse - 0.5);
  world.clock().setTimeScale(0);
  run(5);
  EXPECT_NE(live(), nullptr) << "paused";
  world.clock().setTimeScale(1);
  run(0.6);
  EXPECT_EQ(live(), nullptr);
  EXPECT_EQ(countNamed("GrenadeExplosion(Clone)"), 1);
}

TEST_F(GrenadeTest, AShakeMovesTheCameraAndPutsItBackExactly) {
  engine::Transform& eye = shaker->transform();
  const Vec3 rest = eye.localPosition();
  shaker->shake(0.5f, 0.2f);
  float furthest = 0;
  for (int i = 0; i < 10; ++i) {
    frame();
    furthest = std::max(furthest, glm::distance(eye.localPosition(), rest));
    // The offset is bounded on every frame, while the largest one is kept to prove that the camera
    // moved at all.
    EXPECT_LE(glm::distance(eye.localPosition(), rest), 0.2f * 1.5f);
  }
  EXPECT_GT(furthest, 0.01f);
  // With the 0.2 s already passed this makes 0.7 s, beyond the 0.5 s shake. The position is
  // compared exactly, because even a small remainder would add up over many shakes.
  run(0.5);
  EXPECT_FALSE(shaker->shaking());
  EXPECT_EQ(eye.localPosition(), rest);
}

TEST_F(GrenadeTest, WithReducedMotionTheCameraDoesNotShake) {
  engine::Prefs::setInt("ReducedMotion", 1);
  const Vec3 rest = shaker->transform().localPosition();
  shaker->shake(0.5f, 0.2f);
  // The shake is refused at the call: this holds before any frame has run.
  EXPECT_FALSE(shaker->shaking());
  frame();
  EXPECT_EQ(shaker->transform().localPosition(), rest);
}

TEST_F(GrenadeTest, TheCounterShowsTheGrenadesLeft) {
  engine::GameObject& label = make("GrenadeCount");
  auto& text = label.addComponent<engine::ui::Text>();
  auto& counter = label.addComponent<GrenadeCounter>();
  counter.thrower = engine::Ref<GrenadeThrower>(thrower);
  counter.ref_countText = engine::Ref<engine::ui::Text>(&text);
  // The label is written during a frame, so each reading needs one first: 3 at the start, 2 after
  // a throw.
  frame();
  EXPECT_EQ(text.text, "3");
  thrower->Throw();
  frame();
  EXPECT_EQ(text.text, "2");
}

}  // namespace
