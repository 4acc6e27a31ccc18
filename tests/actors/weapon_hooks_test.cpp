// The game's hooks in the weapon kits: the rifle's fire refused after the
// player's death, rifle rounds that kill zombies by root name through the
// shared kill routine, the damage handler's kill report, the body and head
// receivers, and the two stored settings the kits take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/body_hits.h"
#include "actors/enemy_controller.h"
#include "actors/kill_routine.h"
#include "actors/weapon_hooks.h"
#include "core/keys.h"
#include "kill_fixture.h"
#include "platform/physics/physics.h"

namespace {

using engine::Vec3;

class WeaponHooks : public KillTest {
 protected:
  // The round template is set and a frame is run before any test body, so the launcher is loaded
  // and the components have started when the first shot is asked for.
  WeaponHooks() {
    engine::GameObject& rifle = make("Rifle");
    // The rifle's height fixes the line of fire at y 1.2 along +z. The zombies' chests are set at
    // the same height, so changing one means changing the other.
    rifle.transform().setPosition({0, 1.2f, 0});
    launcher = &rifle.addComponent<engine::RifleLauncher>();
    std::string error;
    launcher->round = world.templates().get("RifleRound", error);
    gun = &rifle.addComponent<BasicInputExample>();
    frame();
    farTarget();
  }

  // A zombie 10 units ahead of the rifle: a box collider on its root (the
  // body) and a chest part with only a sphere collider, in the line of fire.
  engine::GameObject& zombieAhead(const std::string& name) {
    engine::GameObject& root = make(name);
    root.setTag("Enemy");
    root.transform().setPosition({0, 0, 10});
    auto& body = root.addComponent<engine::BoxCollider>();
    // With its centre at 0.4 the body box spans y 0 to 0.8 and stays under the line of fire, while
    // the chest sphere spans 0.95 to 1.45 and is crossed by it.
    body.size = {0.6f, 0.8f, 0.6f};
    body.center = {0, 0.4f, 0};
    root.addComponent<EnemyController>();
    engine::GameObject& chest = make("Chest", &root);
    // Local to a root at z 10, this puts the sphere's centre at z 9.7 and its near surface at
    // 9.45.
    chest.transform().setLocalPosition({0, 1.2f, -0.3f});
    chest.addComponent<engine::SphereCollider>().radius = 0.25f;
    frame();
    return root;
  }

  // Counts by the name an instantiated round carries, so 0 means that no fired round is left in
  // the scene.
  int roundsInFlight() { return countNamed("RifleRound(Clone)"); }

  engine::RifleLauncher* launcher;
  BasicInputExample* gun;
};

// The win and the death are set by hand through two separate fields: the kill counter at its
// target, and the completed event. Only the second may refuse the shot.
TEST_F(WeaponHooks, GunFireIsRefusedAfterThePlayersDeathButNotAfterAWin) {
  struct Case {
    const char* battleEnd;
    bool playerDead;
    int rounds;
  } cases[] = {{"battle on", false, 1}, {"won", false, 1}, {"player dead", true, 0}};
  for (const Case& c : cases) {
    battle->enemyDeathCounter = std::string(c.battleEnd) == "won" ? battle->target_count : 0;
    battle->is_GameEventComplete = c.playerDead;
    // shotsFired keeps adding up over the cases, so each case looks at the difference.
    const int before = launcher->shotsFired();
    gun->Gun_Fire();
    EXPECT_EQ(launcher->shotsFired() - before, c.rounds) << c.battleEnd;
    run(0.2);
  }
}

TEST_F(WeaponHooks, GunFireWithoutALauncherDoesNothing) {
  // Clears only the gun's own reference. The component still exists, and the fixture's pointer can
  // still read its shot count.
  gun->launcher.reset();
  gun->Gun_Fire();
  EXPECT_EQ(launcher->shotsFired(), 0);
  EXPECT_EQ(roundsInFlight(), 0);
}

// The root's name decides both whether the rifle's round kills and which voice is heard. Unknown
// names must leave the zombie alive with its box on, though the round is still used up.
TEST_F(WeaponHooks, ARifleRoundKillsTheZombiesItKnowsByTheirRootName) {
  struct Case {
    const char* name;
    int kills;
    std::vector<std::string> voice;
  } cases[] = {
      {"MaleZombie(Clone)", 1, {"sounds/death.wav"}},
      {"Zombie_3(Clone)", 1, {"sounds/death.wav"}},
      {"zdog_fbx(Clone)", 1, {"sounds/dog.wav"}},
      {"Zombie_4(Clone)", 0, {}},  // the centre shot's dog, unknown to the rifle
      {"Villager", 0, {}},
  };
  for (const Case& c : cases) {
    engine::GameObject& zombie = zombieAhead(c.name);
    const int killsBefore = battle->enemyDeathCounter;
    // Remembers where this case's voices begin in the growing list, so the slice taken below holds
    // only the clips played by this shot.
    const auto voicesBefore = voices->playedClips().size();
    gun->Gun_Fire();
    run(0.3);
    EXPECT_EQ(roundsInFlight(), 0) << c.name << ": the round is destroyed in every case";
    EXPECT_EQ(battle->enemyDeathCounter - killsBefore, c.kills) << c.name;
    EXPECT_EQ(zombie.getComponent<EnemyController>()->isAlive, c.kills == 0) << c.name;
    EXPECT_EQ(zombie.getComponent<engine::BoxCollider>()->enabled(), c.kills == 0) << c.name;
    const std::vector<std::string> voice(voices->playedClips().begin() + voicesBefore, voices->playedClips().end());
    EXPECT_EQ(voice, c.voice) << c.name;
    // Every case stands its zombie on the same spot, so the old one has to be gone before the next
    // is made or it would share the line of fire.
    world.destroy(zombie);
    frame();
  }
  // The tally runs over all five cases: three known names give one kill each and two give none.
  // The kills must be credited to the rifle even though the kill routine is shared.
  EXPECT_EQ(world.service<KillTally>().of(KillWeapon::Rifle), 3);
  EXPECT_EQ(world.service<KillTally>().of(KillWeapon::CentreShot), 0);
}

// A gunman falls to the same round and with the same voice, but is entered in the battle tally and
// not in the enemy counter that decides a win.
TEST_F(WeaponHooks, ARifleRoundBringsAGunmanDownWithoutCountingAKill) {
  Newwwww& gunman = gunmanAhead();
  gun->Gun_Fire();
  run(0.3);
  EXPECT_EQ(roundsInFlight(), 0);
  EXPECT_FALSE(gunman.isAlive);
  EXPECT_EQ(battle->enemyDeathCounter, 0);
  EXPECT_EQ(voices->playedClips(), std::vector<std::string>{"sounds/death.wav"});
  EXPECT_EQ(world.service<BattleTally>().gunmenDown, 1);
}

TEST_F(WeaponHooks, ARifleRoundIntoAPartWithoutABoxColliderKillsThroughTheRoot) {
  engine::GameObject& zombie = zombieAhead("MaleZombie(Clone)");
  // The box now spans about y -5.4 to -4.6 but stays enabled, so finding it disabled afterwards
  // shows that the kill went from the struck chest up to the root.
  zombie.getComponent<engine::BoxCollider>()->center = {0, -5, 0};  // out of the line of fire
  frame();
  gun->Gun_Fire();
  run(0.3);
  EXPECT_FALSE(zombie.getComponent<engine::BoxCollider>()->enabled()) << "the root's box";
  EXPECT_FALSE(zombie.getComponent<EnemyController>()->isAlive);
  EXPECT_EQ(battle->enemyDeathCounter, 1);
  EXPECT_EQ(battle->score, 20) << "the kill earns score";
  ASSERT_NE(engine::GameObject::find("BulletHit(Clone)"), nullptr) << "the hit effect";
  // The chest's centre at 9.7 less its radius of 0.25 gives 9.45, so the effect sits on the
  // surface facing the rifle and not at the part's centre.
  EXPECT_NEAR(engine::GameObject::find("BulletHit(Clone)")->transform().position().z, 9.45f, 0.02f) << "on the chest";
}

TEST_F(WeaponHooks, RoundsIntoAFallingZombiesPartWithoutABoxCountOneKill) {
  engine::GameObject& zombie = zombieAhead("MaleZombie(Clone)");
  zombie.getComponent<engine::BoxCollider>()->center = {0, -5, 0};  // only the chest is in the line of fire
  frame();
  // Killing disables the root's box but leaves the chest's sphere in the way, so the second and
  // third rounds may strike a zombie that is already dead. The count, score and voice must come
  // from the first alone.
  for (int shot = 0; shot < 3; ++shot) {
    gun->Gun_Fire();
    run(0.3);
  }
  EXPECT_EQ(launcher->shotsFired(), 3);
  EXPECT_EQ(battle->enemyDeathCounter, 1);
  EXPECT_EQ(battle->score, 20);
  // addScore is static and outlives the zombie. Left true by a late round, it would be spent by
  // some later kill.
  EXPECT_FALSE(GameController::addScore) << "no score waits for the next kill either";
  EXPECT_EQ(voices->playedClips(), std::vector<std::string>{"sounds/death.wav"}) << "one death voice";
}

TEST_F(WeaponHooks, AKilledPartsDisabledBoxLetsTheNextRoundsPass) {
  engine::GameObject& zombie = zombieAhead("Zombie_3(Clone)");
  // The box is raised into the line of fire and the chest's sphere is removed, leaving the box as
  // the zombie's only collider. Once the first kill disables it, nothing of the zombie is left for
  // a round to strike.
  zombie.getComponent<engine::BoxCollider>()->center = {0, 1.2f, 0};
  engine::GameObject& chest = zombie.transform().find("Chest")->gameObject();
  world.destroy(*chest.getComponent<engine::SphereCollider>());
  frame();
  for (int shot = 0; shot < 3; ++shot) {
    gun->Gun_Fire();
    run(0.3);
  }
  EXPECT_EQ(battle->enemyDeathCounter, 1);
  EXPECT_EQ(launcher->shotsFired(), 3);
}

// A zombie with a damage handler on a child: each round takes the launcher's
// damage off its health, and only the round that empties it kills.
TEST_F(WeaponHooks, RoundsWearDownAZombiesHealthSoAStrongerWeaponKillsInFewerRounds) {
  struct Case {
    float damage;
    // Counted from a health of 100: 60 leaves 40 and then -20, so two rounds; 50 reaches exactly 0
    // on the second, which already kills; 34 leaves 66, 32 and -2, so three.
    int roundsToKill;
  } cases[] = {{100, 1}, {60, 2}, {50, 2}, {34, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    engine::GameObject& zombie = zombieAhead("MaleZombie(Clone)");
    auto& health = make("Health", &zombie).addComponent<EnemyDamageHandler>();
    health.health = 100;
    health.destroyOnDeath = false;
    // The handler sits on a child, so it needs this reference to reach the zombie whose controller
    // and box the kill acts on.
    health.EnemySoldier = engine::Ref<engine::GameObject>(zombie);
    launcher->damage = c.damage;
    const int killsBefore = battle->enemyDeathCounter;
    int rounds = 0;
    // The limit of five rounds ends the loop when a zombie does not die. The count then differs
    // from the table and the case fails.
    while (zombie.getComponent<EnemyController>()->isAlive && rounds < 5) {
      gun->Gun_Fire();
      run(0.3);
      ++rounds;
    }
    EXPECT_EQ(rounds, c.roundsToKill);
    EXPECT_EQ(battle->enemyDeathCounter - killsBefore, 1);
    EXPECT_FALSE(zombie.getComponent<engine::BoxCollider>()->enabled()) << "the struck body takes no more rounds";
    EXPECT_TRUE(zombie.activeSelf()) << "the zombie falls as it does; only the handler's object goes";
    world.destroy(zombie);
    frame();
  }
  // One kill for each of the four damages. The handler empties the health, but the credit goes to
  // the weapon that sent the round.
  EXPECT_EQ(world.service<KillTally>().of(KillWeapon::Rifle), 4) << "the rifle made the kills";
  EXPECT_EQ(world.service<KillTally>().of(KillWeapon::DamageHandler), 0);
}

TEST_F(WeaponHooks, AZombieAlreadyGoingDownTakesNoDamageFromRounds) {
  engine::GameObject& zombie = zombieAhead("MaleZombie(Clone)");
  auto& health = make("Health", &zombie).addComponent<EnemyDamageHandler>();
  health.EnemySoldier = engine::Ref<engine::GameObject>(zombie);
  health.destroyOnDeath = false;
  frame();
  // Calling the controller directly brings the zombie down without the shared kill routine, so the
  // counter is still 0 when the round arrives and any count would come from that round.
  zombie.getComponent<EnemyController>()->canEnemyDie();  // the centre shot got it first
  gun->Gun_Fire();
  run(0.3);
  EXPECT_FLOAT_EQ(health.health, 100);
  EXPECT_EQ(battle->enemyDeathCounter, 0);
}

// --- the damage handler ------------------------------------------------------------

class HandlerDeaths : public WeaponHooks {
 protected:
  // A handler on `name` (a root object) whose EnemySoldier is a zombie body
  // with an EnemyController below it, or none.
  EnemyDamageHandler& handler(const std::string& name, bool withZombie) {
    // Builds root, Soldier, Body in a chain, with the controller two levels below the handler, so
    // a death must search downwards from EnemySoldier to find the zombie.
    engine::GameObject& root = make(name);
    root.addComponent<engine::BoxCollider>();
    auto& h = root.addComponent<EnemyDamageHandler>();
    engine::GameObject& soldier = make("Soldier", &root);
    if (withZombie) make("Body", &soldier).addComponent<EnemyController>();
    h.EnemySoldier = engine::Ref<engine::GameObject>(soldier);
    frame();
    return h;
  }
  // Gives null for a handler built without a zombie, so use it only where withZombie was true.
  EnemyController* zombieOf(EnemyDamageHandler& h) { return h.EnemySoldier->getComponentInChildren<EnemyController>(); }
};

TEST_F(HandlerDeaths, AnEnemyHandlersDeathKillsItsSoldierAndCountsOneKill) {
  EnemyDamageHandler& h = handler("zdog_fbx(Clone)", true);
  // A new handler holds 100 health, so 500 kills in one call and the death comes through the
  // damage path. The tests below call Die directly.
  h.ApplyDamage(500);
  EXPECT_FALSE(zombieOf(h)->isAlive);
  EXPECT_EQ(battle->enemyDeathCounter, 1);
  EXPECT_EQ(battle->score, 20);
  EXPECT_FALSE(h.gameObject().getComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(voices->playedClips(), std::vector<std::string>{"sounds/dog.wav"});
  EXPECT_EQ(world.service<KillTally>().of(KillWeapon::DamageHandler), 1);
}

// The build is the same as for an enemy, with a living zombie below it. Only the root's name tells
// them apart, and it must keep the zombie, collider, score and voice untouched.
TEST_F(HandlerDeaths, ALiveGrenadesHandlerDyingCountsNoKill) {
  EnemyDamageHandler& h = handler("GrenadeLive(Clone)", true);
  h.Die();
  EXPECT_TRUE(h.dead());
  EXPECT_TRUE(zombieOf(h)->isAlive);
  EXPECT_TRUE(h.gameObject().getComponent<engine::BoxCollider>()->enabled()) << "no collider change";
  EXPECT_FALSE(GameController::addScore);
  EXPECT_EQ(battle->enemyDeathCounter, 0);
  EXPECT_TRUE(voices->playedClips().empty());
}

// A third outcome by name: the soldier dies and is heard, yet the battle's count does not move.
TEST_F(HandlerDeaths, AnIdleTerroristKillsItsSoldierWithTheDeathVoiceWithoutCounting) {
  EnemyDamageHandler& h = handler("Idle_Terrorist_1.0", true);
  h.Die();
  EXPECT_FALSE(zombieOf(h)->isAlive);
  EXPECT_EQ(voices->playedClips(), std::vector<std::string>{"sounds/death.wav"});
  EXPECT_EQ(battle->enemyDeathCounter, 0);
}

TEST_F(HandlerDeaths, AHandlerWithNoZombieUnderItsSoldierCountsNothingButTheNextKillEarnsTheScore) {
  EnemyDamageHandler& h = handler("MaleZombie(Clone)", false);
  h.Die();
  EXPECT_FALSE(h.gameObject().getComponent<engine::BoxCollider>()->enabled());
  // The score flag is raised by the handler but no zombie is there to use it up, so it stays set
  // for the next kill. The counter does not move, since no controller died.
  EXPECT_TRUE(GameController::addScore);
  EXPECT_EQ(battle->enemyDeathCounter, 0);
  EXPECT_EQ(voices->playedClips(), std::vector<std::string>{"sounds/death.wav"});
}

// --- body and head receivers -------------------------------------------------------

class BodyHits : public WeaponHooks {
 protected:
  // An enemy root with kit health and three dead-body variants, a body
  // receiver on the root and a head receiver on a child.
  engine::GameObject& enemy() {
    engine::GameObject& root = make("Enemy");
    auto& health = root.addComponent<engine::DeadBodyHealth>();
    for (const char* name : {"DeadBody0", "DeadBody1", "DeadBody2"}) {
      std::string error;
      // The order of the list matters: a variant's number is its index here, and the tests
      // recognise it by the digit in the name.
      health.deadBodies.push_back(world.templates().get(name, error));
    }
    root.addComponent<Hit_Body>();
    // The health is on the root, so the head needs this reference to pass its hits on.
    make("Head", &root).addComponent<Hit_Head>().RootObject = engine::Ref<engine::GameObject>(root);
    frame();
    return root;
  }
  // The bullet is never fired. The tests hand it to OnHit themselves, so its damage is the only
  // thing about it that they set.
  engine::GunBullet& bullet(int damage) {
    auto& b = make("Bullet").addComponent<engine::GunBullet>();
    b.Damage = damage;
    return b;
  }
  // Only the point is filled in. A receiver that came to depend on another field of the hit would
  // need it set here too.
  engine::RaycastHit hitOn(engine::GameObject& part) {
    engine::RaycastHit hit;
    hit.point = part.transform().position();
    return hit;
  }
};

// A head hit counts threefold: 10 takes 30, so health goes 100, 70, 40, 10 and the fourth hit
// brings it below zero.
TEST_F(BodyHits, AHeadHitWithDamageTenTakesThirtyAndLeavesVariantTwo) {
  engine::GameObject& root = enemy();
  auto& health = *root.getComponent<engine::DeadBodyHealth>();
  engine::GameObject& head = root.transform().find("Head")->gameObject();
  engine::GunBullet& b = bullet(10);
  head.getComponent<Hit_Head>()->OnHit(hitOn(head), b);
  EXPECT_FLOAT_EQ(health.health, 70);
  head.getComponent<Hit_Head>()->OnHit(hitOn(head), b);
  head.getComponent<Hit_Head>()->OnHit(hitOn(head), b);
  EXPECT_FLOAT_EQ(health.health, 10);
  head.getComponent<Hit_Head>()->OnHit(hitOn(head), b);
  ASSERT_TRUE(health.dead());
  EXPECT_EQ(health.deadBody()->name(), "DeadBody2(Clone)");
}

// The first hit leaves 100 - 10 = 90 and the second takes exactly that, so a health of 0 is
// already death. Twelve enemies give the random choice several chances to pick a wrong variant;
// which of the two allowed ones comes up is left open.
TEST_F(BodyHits, ABodyHitTakesTheDamageAndLeavesVariantZeroOrOne) {
  std::vector<std::string> bodies;
  for (int enemyIndex = 0; enemyIndex < 12; ++enemyIndex) {
    engine::GameObject& root = enemy();
    auto& health = *root.getComponent<engine::DeadBodyHealth>();
    engine::GunBullet& b = bullet(10);
    root.getComponent<Hit_Body>()->OnHit(hitOn(root), b);
    EXPECT_FLOAT_EQ(health.health, 90);
    b.Damage = 90;
    root.getComponent<Hit_Body>()->OnHit(hitOn(root), b);
    ASSERT_TRUE(health.dead());
    bodies.push_back(health.deadBody()->name());
    run(0.1);
  }
  for (const auto& name : bodies) EXPECT_TRUE(name == "DeadBody0(Clone)" || name == "DeadBody1(Clone)") << name;
}

// --- stored settings ----------------------------------------------------------------

TEST_F(WeaponHooks, TheBulletKitSoundsOnlyWhenEnableSoundIsOne) {
  // The absent case has to come first, because a key once written stays stored for the cases after
  // it.
  struct Case {
    const char* stored;
    bool muted;
  } cases[] = {{"absent", true}, {"0", true}, {"1", false}, {"2", true}};
  for (const Case& c : cases) {
    if (std::string(c.stored) != "absent") keys::write(keys::enableSound, std::stoi(c.stored));
    // New objects are made for each case, after the setting is written, so each kit component
    // takes the current value when it starts.
    engine::GameObject& gunObject = make("KitGun");
    auto& gunSource = gunObject.addComponent<engine::AudioSource>();
    gunObject.addComponent<engine::Gun>();
    engine::GameObject& bulletObject = make("KitBullet");
    auto& bulletSource = bulletObject.addComponent<engine::AudioSource>();
    bulletObject.addComponent<engine::GunBullet>();
    engine::GameObject& hitObject = make("KitHit");
    auto& hitSource = hitObject.addComponent<engine::AudioSource>();
    hitObject.addComponent<engine::BulletHitSound>();
    frame();
    EXPECT_EQ(gunSource.mute, c.muted) << "gun, enableSound " << c.stored;
    EXPECT_EQ(bulletSource.mute, c.muted) << "bullet, enableSound " << c.stored;
    EXPECT_EQ(hitSource.mute, c.muted) << "hit sound, enableSound " << c.stored;
    // Removes this case's sources so that only objects started under the new value exist in the
    // next.
    for (engine::GameObject* o : {&gunObject, &bulletObject, &hitObject}) world.destroy(*o);
    frame();
  }
}

TEST_F(WeaponHooks, TheTouchLookStartsWithTheStoredSensitivityOnBothAxes) {
  struct Case {
    const char* stored;
    float expected;
  } cases[] = {{"absent", 0.5f}, {"0.8", 0.8f}};
  // Again the absent case leads, since the write in the second would otherwise supply a value.
  // Without a stored one the look falls back to 0.5.
  for (const Case& c : cases) {
    if (std::string(c.stored) != "absent") keys::write(keys::Rotation_Sensitivity, std::stof(c.stored));
    auto& look = make("Look").addComponent<engine::TouchLook>();
    // Two unequal values that match neither expected result, so an axis left alone would show.
    look.RotationSensitivity = {3, 4};
    frame();
    EXPECT_EQ(look.RotationSensitivity, engine::Vec2(c.expected, c.expected)) << c.stored;
  }
}

}  // namespace
