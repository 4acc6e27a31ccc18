// A thrown grenade bursts where it lands and wears down the health of the
// zombies standing near, through their damage handlers.

#include <gtest/gtest.h>

#include <string>

#include "actors/enemy_controller.h"
#include "actors/kill_routine.h"
#include "actors/live_grenade.h"
#include "actors/weapon_hooks.h"
#include "kill_fixture.h"
#include "platform/physics/physics.h"

namespace {

// Zombies stand in a row along x at z = 0 and grenades come down beside the row, on ground whose
// top is at y = 0. The frame in the constructor has to run before farTarget sets the kill target.
class Grenades : public KillTest {
 protected:
  Grenades() {
    engine::GameObject& ground = make("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {40, 1, 40};
    frame();
    farTarget();
  }

  // A zombie with 100 health on a damage handler, standing at (x, 0, 0).
  engine::GameObject& zombieAt(float x, const std::string& name = "MaleZombie(Clone)") {
    engine::GameObject& root = make(name);
    root.setTag("Enemy");
    root.transform().setPosition({x, 0, 0});
    root.addComponent<engine::BoxCollider>().center = {0, 0.75f, 0};
    root.addComponent<EnemyController>();
    auto& health = make("Health", &root).addComponent<EnemyDamageHandler>();
    // Keeps a killed zombie in the scene, so that its state can be read after the burst.
    health.destroyOnDeath = false;
    health.EnemySoldier = engine::Ref<engine::GameObject>(root);
    frame();
    return root;
  }

  // A grenade falling straight onto (x, 0, z) from a little above it.
  void dropGrenadeOn(float x, float z, float damage) {
    engine::GameObject& g = make("GrenadeLive(Clone)");
    g.transform().setPosition({x, 3, z});
    // The grenade flies the way it faces. From a height of 3 at speed 10 it lands in about 0.3 s,
    // so the 1 s run covers the flight, the burst and the removal.
    g.transform().setEulerAngles({90, 0, 0});  // facing down
    auto& grenade = g.addComponent<LiveGrenade>();
    grenade.speed = 10;
    grenade.radius = 4;
    grenade.damage = damage;
    run(1.0);
  }

  static bool alive(engine::GameObject& zombie) { return zombie.getComponent<EnemyController>()->isAlive; }
  static float health(engine::GameObject& zombie) { return zombie.getComponentInChildren<EnemyDamageHandler>(true)->health; }
};

TEST_F(Grenades, ABurstKillsTheZombiesWithinItsRadiusAndLeavesTheOthers) {
  engine::GameObject& near = zombieAt(-2.5f);
  engine::GameObject& next = zombieAt(3);
  engine::GameObject& far = zombieAt(9);
  // From the landing point (0, 2) the zombies are about 3.2, 3.6 and 9.2 away; with a radius of 4
  // the first two are reached. Damage of 100 equals their full health, so one burst is enough.
  dropGrenadeOn(0, 2, 100);
  EXPECT_FALSE(alive(near));
  EXPECT_FALSE(alive(next));
  EXPECT_TRUE(alive(far));
  EXPECT_FLOAT_EQ(health(far), 100);
  EXPECT_EQ(battle->enemyDeathCounter, 2);
  EXPECT_EQ(world.service<KillTally>().of(KillWeapon::DamageHandler), 2);
  EXPECT_FALSE(near.getComponent<engine::BoxCollider>()->enabled()) << "a fallen zombie takes no more shots";
  EXPECT_EQ(countNamed("GrenadeLive(Clone)"), 0) << "the grenade is gone";
}

TEST_F(Grenades, AWeakBurstOnlyWoundsAndAZombieAlreadyGoingDownIsNotCountedAgain) {
  engine::GameObject& wounded = zombieAt(1);
  engine::GameObject& falling = zombieAt(-1);
  // Marks the zombie as dying without touching its health or enemyDeathCounter. Both zombies are
  // about 1.4 from the burst, so the 100 health left on this one shows that the burst passed it
  // over, while the other drops to 100 - 40 = 60.
  falling.getComponent<EnemyController>()->canEnemyDie();  // the centre shot got it first
  dropGrenadeOn(0, 1, 40);
  EXPECT_TRUE(alive(wounded));
  EXPECT_FLOAT_EQ(health(wounded), 60);
  EXPECT_FLOAT_EQ(health(falling), 100);
  EXPECT_EQ(battle->enemyDeathCounter, 0);
}

}  // namespace
