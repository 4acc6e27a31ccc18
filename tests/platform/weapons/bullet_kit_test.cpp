// The bullet kit: a gun's bullets reach every hit receiver of what they
// hit, the base hit pushes dynamic bodies, health leaves the dead body of
// the hit's variant, hit sounds play once and go.

#include <string>

#include "platform/audio/audio.h"
#include "platform/weapons/bullet_kit.h"
#include "weapons_fixture.h"

namespace {

using engine::Vec3;

// Fires bullets built from templates through a simulated world and checks what the hit leaves
// behind: clones, pushes, dead bodies and sounds. The fixture keeps one gun and one hit sound
// template for the tests. Targets are placed first, then time is moved on by frame or run, and
// results are found by their "(Clone)" names because the gun hands back no reference to what it
// spawns. The health and hit sound tests drive those components directly, without the gun.
class BulletKit : public test::WeaponsTest {
 protected:
  BulletKit() {
    engine::GameObject& o = make("Gun");
    gun = &o.addComponent<engine::Gun>();
    // At speed 300 a bullet covers 30 units in run(0.1), well past the targets at z 10.
    gun->bullet = makeTemplate("Slug", {{"components", {{{"type", "GunBullet"}, {"speed", 300}, {"HitForce", 4}}}}});
    hitSound = makeTemplate("Thud");
    frame();
  }

  engine::BulletHitReceiver& receiverOn(engine::GameObject& o) {
    auto& r = o.addComponent<engine::BulletHitReceiver>();
    r.hitSound = hitSound;
    return r;
  }

  engine::Gun* gun;
  engine::TemplateRef hitSound;
};

TEST_F(BulletKit, ABulletReachesEveryReceiverOfWhatItHitsAndEachPlaysItsHitSoundThere) {
  engine::GameObject& target = wall("Target", {0, 0, 10}, {1, 1, 1});
  // Two receivers sit on one object on purpose: a hit that told only the first would leave one
  // Thud instead of two.
  receiverOn(target);
  receiverOn(target);
  gun->Fire();
  run(0.1);
  EXPECT_EQ(countNamed("Slug(Clone)"), 0) << "the bullet is gone";
  EXPECT_EQ(countNamed("Thud(Clone)"), 2);
  engine::GameObject* thud = engine::GameObject::find("Thud(Clone)");
  ASSERT_NE(thud, nullptr);
  // The box is 1 deep and centred at z 10, so its near face is at 9.5.
  EXPECT_NEAR(thud->transform().position().z, 9.5f, 1e-3f) << "at the hit point";
}

TEST_F(BulletKit, TheBaseHitPushesADynamicBodyAlongTheFlightAndLeavesAKinematicOneAlone) {
  // Without gravity the crate stays in the line of fire, and the hit is what gives it its speed.
  engine::Physics::setGravity({0, 0, 0});
  struct Case {
    bool kinematic;
    float expectedSpeed;  // HitForce 4 on a 2 kg body: 2 units/s
  } cases[] = {{false, 2}, {true, 0}};
  for (const Case& c : cases) {
    engine::GameObject& target = wall("Crate", {0, 0, 10}, {1, 1, 1});
    auto& body = target.addComponent<engine::Rigidbody>();
    body.mass = 2;
    body.isKinematic = c.kinematic;
    receiverOn(target);
    frame();
    gun->Fire();
    run(0.1);
    EXPECT_NEAR(body.velocity().z, c.expectedSpeed, 1e-3f) << "kinematic " << c.kinematic;
    // The next case puts its crate in the same place, so this one has to be gone first.
    world.destroy(target);
    run(0.2);
  }
}

TEST_F(BulletKit, HealthLeavesTheDeadBodyOfTheHitsVariant) {
  const engine::TemplateRef bodies[] = {makeTemplate("Back"), makeTemplate("Side"), makeTemplate("Face")};
  // The variant is an index into the three bodies, held within 0 to 2: 7 ends at Face and -1 at
  // Back.
  struct Case {
    int variant;
    const char* body;
  } cases[] = {{0, "Back(Clone)"}, {2, "Face(Clone)"}, {7, "Face(Clone)"}, {-1, "Back(Clone)"}};
  for (const Case& c : cases) {
    engine::GameObject& enemy = make("Enemy");
    enemy.transform().setPosition({3, 0, 4});
    auto& health = enemy.addComponent<engine::DeadBodyHealth>();
    health.deadBodies.assign(std::begin(bodies), std::end(bodies));
    engine::Ref<engine::GameObject> alive(enemy);
    // 60 leaves 40, and the second hit takes exactly that, so reaching zero already counts as
    // death.
    health.TakeDamage(60, {}, c.variant);
    EXPECT_FALSE(health.dead());
    EXPECT_FLOAT_EQ(health.health, 40);
    health.TakeDamage(40, {}, c.variant);
    ASSERT_TRUE(health.dead());
    ASSERT_NE(health.deadBody(), nullptr);
    EXPECT_EQ(health.deadBody()->name(), c.body) << "variant " << c.variant;
    EXPECT_NEAR(glm::distance(health.deadBody()->transform().position(), Vec3(3, 0, 4)), 0, 1e-4f);
    // The enemy stays in the world until the next frame, so it can still be hit here after its
    // death.
    health.TakeDamage(40, {}, c.variant);
    EXPECT_EQ(countNamed(c.body), 1) << "a dead enemy is replaced once";
    frame();
    EXPECT_FALSE(alive) << "the enemy is replaced";
    // Back and Face are each expected by two cases, so leftovers would spoil the next count.
    for (const char* name : {"Back(Clone)", "Side(Clone)", "Face(Clone)"})
      if (auto* o = engine::GameObject::find(name)) world.destroy(*o);
    frame();
  }
}

TEST_F(BulletKit, AHitSoundPlaysOneOfItsClipsAndRemovesItselfAfterItsLifetime) {
  engine::GameObject& o = make("Hit");
  auto& source = o.addComponent<engine::AudioSource>();
  auto& sound = o.addComponent<engine::BulletHitSound>();
  sound.clips = {{"sounds/hits/flesh_1.wav"}, {"sounds/hits/flesh_2.wav"}};
  sound.lifetime = 0.5f;
  engine::Ref<engine::GameObject> alive(o);
  frame();
  ASSERT_EQ(source.playedClips().size(), 1u);
  EXPECT_TRUE(source.playedClips()[0] == "sounds/hits/flesh_1.wav" || source.playedClips()[0] == "sounds/hits/flesh_2.wav");
  // 0.4 s stays short of the 0.5 s lifetime, and the next 0.2 s goes past it.
  run(0.4);
  EXPECT_TRUE(alive);
  run(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(BulletKit, TheGunKeepsItsShotInterval) {
  gun->shotInterval = 0.25f;
  gun->Fire();
  gun->Fire();
  EXPECT_EQ(countNamed("Slug(Clone)"), 1);
  // 0.3 s is past the interval of 0.25 s. The first slug has met nothing and is still there, so
  // the count rises to 2.
  run(0.3);
  gun->Fire();
  EXPECT_EQ(countNamed("Slug(Clone)"), 2);
}

}  // namespace
