// Agents walking on a baked mesh: around obstacles, to their stopping
// distance, stopping and going on, following field changes, holding still
// when disabled or paused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "nav_fixture.h"

namespace navtest {
namespace {

using engine::Time::setTimeScale;

// A wall across the way from kStart to kGoal: 12 long, its ends at z = +-6.
class Walking : public NavTest {
 protected:
  static constexpr Vec3 kStart{-8, 0, 0};
  static constexpr Vec3 kGoal{8, 0, 0};

  // The mesh is baked from the colliders present at that moment, so the ground and the wall must
  // both exist before bake(). The wall takes up x from -0.5 to 0.5 and z from -6 to 6.
  Walking() {
    ground();
    box("Wall", {0, 1, 0}, {1, 2, 12});
    bake();
  }

  // Walks `a` to kGoal until it has stopped near it; whether it did.
  bool walkToGoal(NavMeshAgent& a, double seconds = 20) {
    EXPECT_TRUE(a.setDestination(kGoal));
    return runUntil([&] { return flatDistance(a.transform().position(), kGoal) < 3 && glm::length(a.velocity()) < 0.01f; },
                    seconds);
  }
};

struct StopCase {
  float stoppingDistance;
  float speed;
};

class StoppingDistance : public Walking, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppingDistance, goesAroundTheWallAndComesToRestThatFarFromTheGoal) {
  NavMeshAgent& a = agent("Walker", kStart);
  a.stoppingDistance = GetParam().stoppingDistance;
  a.speed = GetParam().speed;
  ASSERT_TRUE(a.setDestination(kGoal));
  float widest = 0;
  bool crossedWall = false;
  // The condition doubles as a recorder, noting the widest z and any step inside the wall as the
  // agent walks. Nearness and low speed are both needed to call it arrived: at the start the agent
  // is at rest too, but 16 units away.
  const bool arrived = runUntil([&] {
    const Vec3 p = a.transform().position();
    widest = std::max(widest, std::abs(p.z));
    crossedWall |= std::abs(p.x) < 0.5f && std::abs(p.z) < 6;
    return flatDistance(p, kGoal) < 3 && glm::length(a.velocity()) < 0.01f;
  }, 30);
  ASSERT_TRUE(arrived) << "still at " << a.transform().position().x << ", " << a.transform().position().z;
  EXPECT_FALSE(crossedWall);
  EXPECT_GT(widest, 6.0f) << "it should have walked round an end of the wall";
  const float left = flatDistance(a.transform().position(), kGoal);
  EXPECT_NEAR(left, GetParam().stoppingDistance, 0.2f);
  // The tolerance above would let the 1.4 case rest up to 1.6 away; this holds every case under
  // 1.5.
  EXPECT_LT(left, 1.5f);
  EXPECT_NEAR(a.remainingDistance(), left, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Distances, StoppingDistance,
                         testing::Values(StopCase{0, 3.5f}, StopCase{1.0f, 3.5f}, StopCase{1.4f, 6.0f}));

TEST_F(Walking, remainingDistanceIsZeroWithoutADestinationAndFallsAlongThePath) {
  NavMeshAgent& a = agent("Walker", kStart);
  run(0.5);
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  EXPECT_FALSE(a.destination());
  EXPECT_FALSE(a.hasPath());

  ASSERT_TRUE(a.setDestination(kGoal));
  run(0.2);  // a crowd step or more
  ASSERT_TRUE(a.hasPath());
  // Round an end of the wall the way is about 2 * sqrt(8 * 8 + 6 * 6) = 20, against 16 straight
  // through, so the bound of 17 tells the two apart.
  const float first = a.remainingDistance();
  // Round the wall: longer than the straight line through it.
  EXPECT_GT(first, flatDistance(kStart, kGoal) + 1);
  float last = first;
  for (int i = 0; i < 8; ++i) {
    run(0.5);
    const float now = a.remainingDistance();
    EXPECT_LT(now, last) << "after " << (i + 1) * 0.5 << " s";
    last = now;
  }
}

TEST_F(Walking, stopHoldsItWhereItIsAndResumeGoesOn) {
  NavMeshAgent& a = agent("Walker", kStart);
  ASSERT_TRUE(a.setDestination(kGoal));
  run(1.5);
  a.stop();
  EXPECT_TRUE(a.isStopped());
  run(1.0);  // braking
  // Taken after the braking second, since the agent does not halt on the spot; from here on
  // neither the position nor the remaining distance may change.
  const Vec3 held = a.transform().position();
  const float left = a.remainingDistance();
  EXPECT_GT(left, flatDistance(held, kGoal)) << "still the way round the wall";
  run(2.0);
  EXPECT_LT(glm::distance(a.transform().position(), held), 1e-3f);
  EXPECT_TRUE(a.hasPath());
  EXPECT_NEAR(a.remainingDistance(), left, 1e-3f);

  // No new destination is given: stopping kept the path, and resuming must be enough to reach the
  // goal.
  a.resume();
  EXPECT_TRUE(runUntil([&] { return flatDistance(a.transform().position(), kGoal) < 0.1f; }, 20));
}

TEST_F(Walking, theSameDestinationEveryFrameIsPlannedOnce) {
  NavMeshAgent& a = agent("Walker", kStart);
  const auto changes = nav().stats().destinationChanges;
  for (int i = 0; i < 120; ++i) {
    // The target alternates between z = 0 and z = 0.01. Each call succeeds, but the 120 of them
    // count as one change and cost one search.
    ASSERT_TRUE(a.setDestination(kGoal + Vec3(0, 0, (i % 2) * 0.01f)));  // jitter below the threshold
    step();
  }
  EXPECT_EQ(nav().stats().destinationChanges, changes + 1);
  EXPECT_EQ(nav().stats().pathSearches, 1u);

  // Three units is a real change, and it is counted in the call itself, before any step.
  ASSERT_TRUE(a.setDestination(kGoal + Vec3(0, 0, 3)));
  EXPECT_EQ(nav().stats().destinationChanges, changes + 2);
}

TEST_F(Walking, aHordeFromOnePlaceSharesOneSearch) {
  std::vector<NavMeshAgent*> horde;
  for (int i = 0; i < 20; ++i) horde.push_back(&agent("Zombie", kStart + Vec3(0, 0, 0.05f * i)));
  // All the requests are in before the first step, so one search can answer the whole group.
  for (NavMeshAgent* a : horde) ASSERT_TRUE(a->setDestination(kGoal));
  run(0.2);
  EXPECT_EQ(nav().stats().pathSearches, 1u);
  run(2);
  // The agents start up to 0.95 from kStart, so a distance of 3 means that each has covered at
  // least 2 units itself.
  for (NavMeshAgent* a : horde) EXPECT_GT(flatDistance(a->transform().position(), kStart), 3.0f);
}

TEST_F(Walking, aDestinationMovedEveryFrameIsFollowed) {
  NavMeshAgent& a = agent("Chaser", {-8, 0, -12});
  a.speed = 4;
  Vec3 target{-4, 0, -12};
  // 240 frames at 60 a second are 4 s, in which the target goes 6 units, from x = -4 to 2. At
  // speed 4 the agent can close the gap of 4 it starts with, and the two seconds after the loop
  // let it settle.
  for (int frame = 0; frame < 240; ++frame) {  // the target walks at 1.5 units/s along +x
    target.x += 1.5f / 60;
    ASSERT_TRUE(a.setDestination(target));
    step();
  }
  run(2);
  EXPECT_LT(flatDistance(a.transform().position(), target), 0.3f);
  EXPECT_LT(nav().stats().pathSearches, 10u) << "moves within a polygon slide the path's end";
}

// --- hordes ---------------------------------------------------------------------

class Horde : public Walking {
 protected:
  // Used only to judge overlap; nothing in this class sets it on the agents, so it has to agree
  // with the radius they really have.
  static constexpr float kRadius = 0.3f;

  // `count` agents joining on one spot, all bound for kGoal.
  std::vector<NavMeshAgent*> spawn(int count) {
    std::vector<NavMeshAgent*> out;
    for (int i = 0; i < count; ++i) out.push_back(&agent("Zombie", kStart));
    for (NavMeshAgent* a : out) EXPECT_TRUE(a->setDestination(kGoal));
    return out;
  }
  // Steps until every agent of the horde has come to rest (after setting off).
  bool settle(const std::vector<NavMeshAgent*>& horde) {
    // Agents that have not yet sped up would also pass the test for rest, and the wait below would
    // end at once.
    run(2);
    return runUntil([&] {
      return std::all_of(horde.begin(), horde.end(), [](NavMeshAgent* a) { return glm::length(a->velocity()) < 0.02f; });
    }, 40);
  }
};

TEST_F(Horde, agentsJoiningOnOneSpotAreFannedOutOnTheMesh) {
  const auto horde = spawn(12);
  // Checked without a step after spawning: the agents are spread as they join, not pushed apart
  // later while walking.
  EXPECT_GT(closestPair(horde), 0.1f);
  for (NavMeshAgent* a : horde) {
    EXPECT_LT(flatDistance(a->transform().position(), kStart), 2.0f);
    // The spread positions must still lie on the mesh, give or take 0.05.
    EXPECT_TRUE(nav().samplePosition(a->transform().position(), 0.05f));
  }
}

TEST_F(Horde, aHordeBoundForOnePointSettlesRoundItWithoutPilingUp) {
  const auto horde = spawn(24);
  ASSERT_TRUE(settle(horde));
  // Centres of agents of radius 0.3 are 0.6 apart when they touch; the slack of 0.15 lets a packed
  // crowd press down to 0.45.
  EXPECT_GT(closestPair(horde), 2 * kRadius - 0.15f) << "they overlap";
  float nearest = 1e9f, farthest = 0;
  for (NavMeshAgent* a : horde) {
    const float d = flatDistance(a->transform().position(), kGoal);
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  EXPECT_LT(nearest, 1.0f);
  // 24 discs of radius 0.3 have the area of one disc of radius 0.3 * sqrt(24), about 1.5, so 4.5
  // leaves room for a loose pack but not for a queue.
  EXPECT_LT(farthest, 4.5f) << "they should pack round the goal, not queue 14 back";
}

TEST_F(Horde, theCrowdGrowsPastItsFirstSizeAndEveryoneKeepsWalking) {
  std::vector<NavMeshAgent*> horde;
  // Ten to a row, one unit apart: x runs from -14 to -5 and z from -14 to 0, so the agents begin
  // without crowding.
  for (int i = 0; i < 150; ++i)  // more than the crowd is first made for
    horde.push_back(&agent("Zombie", {-14.0f + static_cast<float>(i % 10), 0, -14.0f + static_cast<float>(i / 10)}));
  for (NavMeshAgent* a : horde) ASSERT_TRUE(a->setDestination({14, 0, 14}));
  EXPECT_EQ(nav().stats().agents, 150);
  run(3);
  // An agent left out when the crowd grew would stand still, so each one's speed is checked, not
  // an average.
  for (NavMeshAgent* a : horde) EXPECT_GT(glm::length(a->velocity()), 0.5f);
}

TEST_F(Horde, aSettledHordeWalksOnWhenGivenAnotherDestination) {
  const auto horde = spawn(12);
  ASSERT_TRUE(settle(horde));
  const Vec3 next{8, 0, -12};
  for (NavMeshAgent* a : horde) ASSERT_TRUE(a->setDestination(next));
  // The agents had come to rest round the old goal, so this also shows that settling does not keep
  // them from setting off again.
  run(8);
  for (NavMeshAgent* a : horde) EXPECT_LT(flatDistance(a->transform().position(), next), 3.0f);
}

// --- fields ---------------------------------------------------------------------

TEST_F(Walking, speedAndAccelerationChangesTakeEffect) {
  // At z = -12 the straight way passes clear of the wall, so turns do not disturb the speeds
  // measured below.
  NavMeshAgent& a = agent("Walker", {-8, 0, -12});
  a.speed = 1;
  ASSERT_TRUE(a.setDestination({8, 0, -12}));  // in the open, past the wall
  run(1.5);
  EXPECT_NEAR(glm::length(a.velocity()), 1.0f, 0.05f);

  // Changed in mid-walk, with no new setDestination: the fields are taken up while the agent is
  // under way.
  a.speed = 3;
  run(1.0);
  EXPECT_NEAR(glm::length(a.velocity()), 3.0f, 0.1f);

  a.speed = 0;
  run(1.0);
  EXPECT_LT(glm::length(a.velocity()), 0.01f);

  a.speed = 3;
  // From rest, 1 unit/s^2 for one second gives a speed of 1, well below the limit of 3, so the
  // acceleration is what is measured.
  a.acceleration = 1;
  run(1.0);
  EXPECT_NEAR(glm::length(a.velocity()), 1.0f, 0.15f) << "one second at 1 unit/s^2 from rest";
}

TEST_F(Walking, aDisabledAgentStaysWhereItIsAndWalksOnWhenEnabled) {
  NavMeshAgent& a = agent("Walker", kStart);
  ASSERT_TRUE(a.setDestination(kGoal));
  run(1);
  a.setEnabled(false);
  // The agent leaves the crowd as soon as it is disabled, before any step.
  EXPECT_EQ(nav().stats().agents, 0);
  const Vec3 held = a.transform().position();
  run(2);
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_EQ(glm::length(a.velocity()), 0.0f);

  // Enabling puts it back in the crowd, and it still knows where it was going: no destination is
  // set again.
  a.setEnabled(true);
  EXPECT_EQ(nav().stats().agents, 1);
  EXPECT_TRUE(runUntil([&] { return flatDistance(a.transform().position(), kGoal) < 0.1f; }, 20));
}

TEST_F(Walking, aPausedWorldHoldsItsAgents) {
  NavMeshAgent& a = agent("Walker", kStart);
  ASSERT_TRUE(a.setDestination(kGoal));
  run(1);
  // Frames go on being stepped at scale 0, but no game time passes, so the position must stay
  // exactly equal.
  setTimeScale(0);
  const Vec3 held = a.transform().position();
  run(2);
  EXPECT_EQ(a.transform().position(), held);
  // The time scale is shared by the process, so it goes back to 1 here, which also lets the agent
  // be seen to walk on.
  setTimeScale(1);
  run(0.5);
  EXPECT_GT(glm::distance(a.transform().position(), held), 0.5f);
}

TEST_F(Walking, agentsJoinSnappedToTheMeshFaceTheirWayAndLeaveWhenDestroyed) {
  NavMeshAgent& a = agent("Walker", {-8, 1.2f, -12});  // above the ground
  // Read before any step: the agent is put on the mesh when it joins, though it was created 1.2
  // above the ground.
  EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f);
  // Even a half turn takes only 0.5 s at this rate, so two seconds are ample to face +x.
  a.angularSpeed = 360;
  ASSERT_TRUE(a.setDestination({8, 0, -12}));
  run(2);
  const Vec3 forward = a.transform().forward();
  EXPECT_GT(forward.x, 0.99f) << "it should face +x, where it walks";

  world.destroy(a.gameObject());
  step();
  EXPECT_EQ(nav().stats().agents, 0);
}

// Sent the way it has its back to, an agent turns at its angular speed, or
// right about at once when that speed allows it.
TEST_F(Walking, anAgentSentBehindItTurnsAtItsAngularSpeed) {
  struct Case {
    float angularSpeed;  // degrees per second
    float seconds;
    float facingX;       // forward.x after that long
  };
  // At 90 degrees per second, one second takes the agent a quarter turn from +x, where forward.x
  // is 0. At 1e5 the step allows far more than the 180 degrees needed, and the agent must stop at
  // -x and not spin past it.
  for (const Case c : {Case{90, 1.0f, 0.0f}, Case{1e5f, 0.05f, -1.0f}}) {
    SCOPED_TRACE(c.angularSpeed);
    NavMeshAgent& a = agent("Turner", {-8, 0, -12});
    a.transform().setRotation(glm::angleAxis(glm::radians(90.0f), engine::axis::up));  // facing +x
    ASSERT_GT(a.transform().forward().x, 0.99f);
    a.angularSpeed = c.angularSpeed;
    // Brings the agent up to speed almost at once, so that the time measured is spent on the turn.
    a.acceleration = 1000;
    ASSERT_TRUE(a.setDestination({-14, 0, -12}));
    run(c.seconds);
    const Vec3 forward = a.transform().forward();
    // Exactly opposite directions define no single turning axis, a case where a careless
    // calculation gives NaN.
    EXPECT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.z));
    EXPECT_NEAR(forward.x, c.facingX, 0.15f);
    // The next case starts from the same spot, so this agent must be gone first or the two would
    // crowd each other.
    world.destroy(a.gameObject());
    step();
  }
}

// Turns are about the world's vertical: a leaning agent (a model tipped in
// its scene, say) turns to its way and leans as much as before.
TEST_F(Walking, aLeaningAgentTurnsAboutTheVerticalAndKeepsItsLean) {
  NavMeshAgent& a = agent("Leaner", {-8, 0, -12});
  const float lean = glm::radians(20.0f);
  // The right-hand rotation applies first: the agent tips about its right axis and is then turned
  // about the vertical, which leaves its up axis 20 degrees from upright.
  a.transform().setRotation(glm::angleAxis(glm::radians(90.0f), engine::axis::up) *
                            glm::angleAxis(lean, engine::axis::right));  // facing +x, tipped forward
  a.angularSpeed = 360;
  a.acceleration = 1000;
  ASSERT_TRUE(a.setDestination({-14, 0, -12}));  // behind it
  run(1.5);
  const Vec3 forward = a.transform().forward();
  // With the lean kept, forward.x can reach only -cos(20 degrees), about -0.94, hence the bound of
  // -0.9.
  EXPECT_LT(forward.x, -0.9f) << "it should face -x, where it walks";
  EXPECT_NEAR(forward.z, 0.0f, 0.05f);
  EXPECT_NEAR(std::acos(glm::dot(a.transform().up(), engine::axis::up)), lean, 1e-3f);
}

TEST_F(Walking, warpPlacesTheAgentOnTheMeshAndRefusesPointsFarFromIt) {
  NavMeshAgent& a = agent("Walker", kStart);
  ASSERT_TRUE(a.warp({5, 0.5f, 5}));
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(5, 0, 5)), 0.3f);
  // Steps on to show that the agent stays where it was put and does not drift back to its start.
  run(0.5);
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(5, 0, 5)), 0.3f);

  // A refused point returns false and leaves the agent where it stood, both for a warp and for a
  // destination.
  EXPECT_FALSE(a.warp({100, 0, 100}));
  EXPECT_FALSE(a.setDestination({100, 0, 100}));
  EXPECT_LT(glm::distance(a.transform().position(), Vec3(5, 0, 5)), 0.3f);
}

TEST_F(NavTest, withoutStaticCollidersAgentsStandStillWithOneWarning) {
  // Drops what was logged earlier, so that the count below covers this test alone.
  engine::log::clearCaptured();
  NavMeshAgent& a = agent("Lost", {0, 0, 0});
  NavMeshAgent& b = agent("AlsoLost", {1, 0, 0});
  EXPECT_FALSE(a.setDestination({5, 0, 5}));
  EXPECT_FALSE(b.setDestination({5, 0, 5}));
  run(1);
  EXPECT_EQ(a.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  const std::string& logged = engine::log::captured();
  std::size_t warnings = 0;
  // Each search starts one character past the last match, counting every occurrence. Two agents
  // were refused, but the warning must appear once.
  for (std::size_t at = logged.find("no navigation mesh"); at != std::string::npos; at = logged.find("no navigation mesh", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << logged;

  // Once there is a mesh, the waiting agents join it.
  ground();
  bake();
  // Both agents have joined by the time bake() returns, without a step or a new call on them.
  EXPECT_EQ(nav().stats().agents, 2);
  EXPECT_TRUE(a.setDestination({5, 0, 5}));
}

}  // namespace
}  // namespace navtest
