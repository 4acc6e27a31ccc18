// The particle emitter, without a window: births by burst and by rate,
// lives in game time, the two caps, and the flight under gravity.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/render/draw_registry.h"
#include "platform/render/particles.h"
#include "support/world_fixture.h"

namespace {

using engine::ParticleSystem;

// Runs particle emitters in the fixture's world and checks how many particles live, where they fly
// and how they look. emitter() makes one and wakes it, step() moves game time on, and the tests
// then read the emitter's own particles. live() reads the count that all emitters of the world
// share, so births in one leave less room for the others.
class ParticlesTest : public test::WorldTest {
 protected:
  // An emitter on an inactive object, so its settings are in place when it wakes.
  ParticleSystem& emitter(const char* name, float rate, int burst, float lifetime, bool play = true) {
    engine::GameObject& o = world.createObject(name);
    o.setActive(false);
    auto& p = o.addComponent<ParticleSystem>();
    p.emissionRate = rate;
    p.burstCount = burst;
    p.startLifetime = lifetime;
    p.playOnAwake = play;
    // The emitter wakes inside this call, so with playOnAwake its burst is already born when
    // emitter() returns.
    o.setActive(true);
    return p;
  }
  int live() { return world.service<engine::DrawRegistry>().liveParticles; }
};

TEST_F(ParticlesTest, ABurstLivesItsLifetimeInGameTimeAndAPauseHoldsIt) {
  ParticleSystem& p = emitter("Burst", 0, 30, 0.5f);
  EXPECT_EQ(p.particleCount(), 30);
  step(10, kEighth / 4);  // 0.3125 s
  EXPECT_EQ(p.particleCount(), 30);
  world.clock().setTimeScale(0);
  // A copy, so that the later comparison is not of the particle with itself.
  const auto held = p.particles()[0].position;
  step(40, kEighth);
  EXPECT_EQ(p.particleCount(), 30);
  EXPECT_EQ(p.particles()[0].position, held);
  world.clock().setTimeScale(1);
  // Eight steps of 0.03125 s add 0.25 s to the 0.3125 s already lived, 0.5625 s in all; the 40
  // paused frames count for nothing.
  step(8, kEighth / 4);  // past 0.5 s
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_EQ(live(), 0);
}

TEST_F(ParticlesTest, TheRateGivesThatManyBirthsASecondAndStopEndsThem) {
  ParticleSystem& p = emitter("Rain", 200, 0, 10);
  // 200 a second is 25 births per 1/8 s frame. The lifetime of 10 s outlasts the test, so the
  // count only grows: 8 frames give 200, and the 4 after Play give 100 more.
  step(8, kEighth);  // 1 s
  EXPECT_EQ(p.particleCount(), 200);
  p.Stop();
  step(8, kEighth);
  EXPECT_EQ(p.particleCount(), 200) << "the live ones run out their lives";
  p.Play();
  step(4, kEighth);
  EXPECT_EQ(p.particleCount(), 300);
}

TEST_F(ParticlesTest, OneEmitterStopsAtItsOwnCapAndAllOfThemAtTheWorldsCap) {
  ParticleSystem& small = emitter("Small", 1000, 0, 10);
  small.maxParticles = 50;
  // The rate alone would give 125 births in the first frame, well past the cap of 50.
  step(8, kEighth);
  EXPECT_EQ(small.particleCount(), 50);

  std::vector<ParticleSystem*> heavy;
  for (const char* name : {"A", "B", "C", "D"}) {
    heavy.push_back(&emitter(name, 0, 0, 10));
    heavy.back()->maxParticles = 2000;
    heavy.back()->Emit(2000);
  }
  ASSERT_EQ(engine::kMaxLiveParticles, 6000);
  EXPECT_EQ(live(), 6000);
  // Small holds 50 and A and B 2000 each, so 6000 - 4050 = 1950 are left for C and none for D.
  EXPECT_EQ(heavy[2]->particleCount(), 1950) << "what the world had left";
  EXPECT_EQ(heavy[3]->particleCount(), 0);
  heavy[0]->gameObject().setActive(false);  // gives its particles back
  EXPECT_EQ(live(), engine::kMaxLiveParticles - 2000);
  heavy[3]->Emit(5000);
  EXPECT_EQ(heavy[3]->particleCount(), 2000) << "room again, up to its own cap";
  EXPECT_EQ(live(), 6000);
}

TEST_F(ParticlesTest, ANonLoopingEmitterEmitsForItsDurationOnly) {
  ParticleSystem& p = emitter("Puff", 100, 0, 10, false);
  p.looping = false;
  p.duration = 0.5f;
  p.Play();
  step(16, kEighth);  // 2 s
  // 100 a second for half a second is 50; the tolerance allows for one frame's births, 12.5, more
  // or less.
  EXPECT_NEAR(p.particleCount(), 50, 13);
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticlesTest, ParticlesFlyAlongTheirDirectionAndFallWithGravity) {
  ParticleSystem& p = emitter("Spark", 0, 0, 10, false);
  p.direction = {1, 0, 0};
  p.startSpeed = 4;
  p.gravityModifier = 1;
  p.Emit(1);
  step(8, kEighth);  // 1 s
  const engine::Particle& one = p.particles()[0];
  EXPECT_NEAR(one.position.x, 4, 1e-3f);
  // Half of g over one second is about 4.9; the two bounds leave room for the error of moving in
  // eight steps.
  EXPECT_LT(one.position.y, -4) << "about g/2 after a second";
  EXPECT_GT(one.position.y, -6);
}

TEST_F(ParticlesTest, ColourAndSizeBlendOverALife) {
  ParticleSystem& p = emitter("Fade", 0, 1, 1);
  // The particle was born inside emitter(), before these fields are set, so the blend has to read
  // the emitter's present settings.
  p.material->color = {1, 0, 0, 1};
  p.endColor = {0, 0, 1, 0};
  p.startSize = {0.2f, 0.4f};
  p.endSizeScale = 3;
  step(4, kEighth);  // half its life
  const engine::Particle& one = p.particles()[0];
  EXPECT_NEAR(p.colorAt(one).r, 0.5f, 1e-4f);
  EXPECT_NEAR(p.colorAt(one).a, 0.5f, 1e-4f);
  // The height goes from 0.4 to 0.4 * 3 = 1.2, so it is 0.8 halfway.
  EXPECT_NEAR(p.sizeAt(one).y, 0.8f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(ParticlesTest, BirthsLeaveTheGamesRandomDrawsAsTheyWere) {
  engine::Random::seed(11);
  const int untouched = engine::Random::rangeInclusive(0, 1 << 30);
  engine::Random::seed(11);
  ParticleSystem& p = emitter("Spray", 500, 100, 1);
  p.spreadAngle = 90;
  p.boxSize = {2, 2, 2};
  step(8, kEighth);
  EXPECT_GT(p.particleCount(), 100);
  // The same seed gives the same first number, unless the births in between had drawn from the
  // game's sequence.
  EXPECT_EQ(engine::Random::rangeInclusive(0, 1 << 30), untouched);
}

TEST_F(ParticlesTest, TwoEmittersSpreadTheirSpecksDifferently) {
  ParticleSystem& a = emitter("A", 0, 20, 1);
  ParticleSystem& b = emitter("B", 0, 20, 1);
  for (ParticleSystem* p : {&a, &b}) p->spreadAngle = 180;
  // The waking bursts flew with the default spread; they are cleared so that particles()[0] is one
  // born with the wide angle.
  a.Clear();
  b.Clear();
  a.Emit(20);
  b.Emit(20);
  EXPECT_NE(a.particles()[0].velocity, b.particles()[0].velocity);
}

}  // namespace
