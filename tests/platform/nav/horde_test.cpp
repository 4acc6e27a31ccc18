// Many agents bound for one target: the horde leads them round obstacles,
// keeps them apart and on the mesh, follows a target that moves, and fans
// out those that join on one spot on the side of where they are sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "nav_fixture.h"

namespace navtest {
namespace {

// A wall across the way from the west to the east half: 16 long, its ends
// at z = +-8.
class HordeTest : public NavTest {
 protected:
  static constexpr float kRadius = 0.3f;

  HordeTest() {
    ground();
    box("Wall", {0, 1, 0}, {1, 2, 16});
    bake();
  }

  // `count` agents in rows of ten west of the wall, from `corner` on.
  std::vector<NavMeshAgent*> spawnBlock(int count, const Vec3& corner) {
    std::vector<NavMeshAgent*> out;
    for (int i = 0; i < count; ++i)
      out.push_back(&agent("Zombie", corner + Vec3(0.7f * static_cast<float>(i % 10), 0, 0.7f * static_cast<float>(i / 10))));
    return out;
  }
  static void sendAll(const std::vector<NavMeshAgent*>& horde, const Vec3& target) {
    for (NavMeshAgent* a : horde) ASSERT_TRUE(a->setDestination(target));
  }
  static float farthestFrom(const std::vector<NavMeshAgent*>& horde, const Vec3& point) {
    float farthest = 0;
    for (NavMeshAgent* a : horde) farthest = std::max(farthest, flatDistance(a->transform().position(), point));
    return farthest;
  }
  bool allAtRest(const std::vector<NavMeshAgent*>& horde) {
    return std::all_of(horde.begin(), horde.end(), [](NavMeshAgent* a) { return glm::length(a->velocity()) < 0.02f; });
  }
};

TEST_F(HordeTest, aHordeWalksRoundTheWallToItsTargetAndNeverThroughIt) {
  const auto horde = spawnBlock(60, {-14, 0, -2});
  const Vec3 target{10, 0, 0};
  sendAll(horde, target);
  bool crossedWall = false;
  const bool arrived = runUntil([&] {
    for (NavMeshAgent* a : horde) {
      const Vec3 p = a->transform().position();
      crossedWall |= std::abs(p.x) < 0.5f && std::abs(p.z) < 8;
    }
    return farthestFrom(horde, target) < 6.0f;
  }, 60);
  EXPECT_TRUE(arrived) << "the farthest is " << farthestFrom(horde, target) << " from the target";
  EXPECT_FALSE(crossedWall);
  EXPECT_EQ(nav().stats().hordeAgents, 60) << "sixty bound for one point make a horde";
}

TEST_F(HordeTest, twoHundredAtOneTargetSettleApartAndStayOnTheMesh) {
  const auto horde = spawnBlock(200, {-18, 0, -12});
  const Vec3 target{-10, 0, 10};
  sendAll(horde, target);
  bool leftMesh = false;
  int frame = 0;
  run(2);
  const bool settled = runUntil([&] {
    if (++frame % 10 == 0)
      for (NavMeshAgent* a : horde) leftMesh |= !nav().samplePosition(a->transform().position(), 0.05f);
    return allAtRest(horde);
  }, 60);
  ASSERT_TRUE(settled);
  run(1);  // at rest, the last overlaps part
  EXPECT_FALSE(leftMesh);
  EXPECT_GE(closestPair(horde), 2 * kRadius - 0.05f) << "two of them overlap";
  EXPECT_LT(farthestFrom(horde, target), 10.0f) << "they should pack round the target";
}

// Nobody joins or leaves once they walk: the neighbours each member finds on
// its turn are all that keeps the two halves from walking into each other.
// Slow walkers stepped every frame look again only every few steps.
TEST_F(HordeTest, halvesThatMeetFromOppositeSidesSettleApart) {
  nav().setCrowdStep(1.0f / 60.0f);
  auto horde = spawnBlock(50, {-17, 0, -17});
  const auto east = spawnBlock(50, {10.7f, 0, -17});
  horde.insert(horde.end(), east.begin(), east.end());
  for (NavMeshAgent* a : horde) a->speed = 1.5f;
  sendAll(horde, {0, 0, -13});
  run(2);
  ASSERT_TRUE(runUntil([&] { return allAtRest(horde); }, 60));
  run(1);
  EXPECT_GE(closestPair(horde), 2 * kRadius - 0.05f) << "two of them overlap";
}

TEST_F(HordeTest, aTargetMovedToAnotherPolygonRedirectsTheHorde) {
  const auto horde = spawnBlock(40, {-14, 0, -2});
  sendAll(horde, {-6, 0, -14});
  run(3);
  const auto builds = nav().stats().flowFieldBuilds;
  const Vec3 next{12, 0, 12};  // beyond the wall
  sendAll(horde, next);
  run(1);
  EXPECT_GT(nav().stats().flowFieldBuilds, builds);
  EXPECT_TRUE(runUntil([&] { return farthestFrom(horde, next) < 5.0f; }, 60))
      << "the farthest is " << farthestFrom(horde, next) << " from the new target";
}

TEST_F(HordeTest, stoppedMembersHoldWhileTheRestWalkOn) {
  const auto horde = spawnBlock(40, {-14, 0, -2});
  sendAll(horde, {-4, 0, -14});
  run(0.5);
  NavMeshAgent& held = *horde.back();  // at the back: nobody walks into it
  held.stop();
  run(1);  // it brakes
  const Vec3 heldAt = held.transform().position();
  run(2);
  EXPECT_LT(flatDistance(held.transform().position(), heldAt), 0.5f);
  EXPECT_TRUE(held.hasPath());
  EXPECT_GT(glm::length(horde.front()->velocity()), 0.5f);
  held.resume();
  run(1);
  EXPECT_GT(flatDistance(held.transform().position(), heldAt), 0.5f);
}

TEST_F(HordeTest, remainingDistanceFollowsTheWayRoundTheWall) {
  const auto horde = spawnBlock(40, {-6, 0, -1});
  const Vec3 target{6, 0, 0};
  sendAll(horde, target);
  run(0.2);
  NavMeshAgent& a = *horde.front();
  const float straight = flatDistance(a.transform().position(), target);
  EXPECT_GT(a.remainingDistance(), straight + 4.0f) << "round an end of the wall is far longer than straight";
}

// Long after the horde formed, members sent elsewhere leave it at the next
// step, and it breaks up once too few are left bound for its target.
TEST_F(HordeTest, membersSentElsewhereLeaveTheHordeAtTheNextStep) {
  const auto horde = spawnBlock(40, {-14, 0, -2});
  sendAll(horde, {-6, 0, -14});
  run(3);
  ASSERT_EQ(nav().stats().hordeAgents, 40);

  NavMeshAgent& loner = *horde.front();
  const Vec3 ownWay{-14, 0, 10};
  ASSERT_TRUE(loner.setDestination(ownWay));
  run(0.1);
  EXPECT_EQ(nav().stats().hordeAgents, 39);
  EXPECT_TRUE(runUntil([&] { return flatDistance(loner.transform().position(), ownWay) < 1.0f; }, 20))
      << "it walks its own way, " << flatDistance(loner.transform().position(), ownWay) << " from it";

  const Vec3 elsewhere{-10, 0, 6};
  for (std::size_t i = 1; i <= 25; ++i) ASSERT_TRUE(horde[i]->setDestination(elsewhere));
  run(0.1);
  EXPECT_EQ(nav().stats().hordeAgents, 0) << "14 left bound for its target are too few to keep it, 25 too few for another";
  EXPECT_EQ(nav().stats().agents, 40);
  for (std::size_t i = 26; i < horde.size(); ++i) ASSERT_TRUE(horde[i]->setDestination(elsewhere));
  run(0.1);
  EXPECT_EQ(nav().stats().hordeAgents, 39) << "all but the loner now share one destination";
}

TEST_F(HordeTest, aFewAgentsBoundForOnePointStayInTheCrowd) {
  const auto few = spawnBlock(12, {-14, 0, -2});
  sendAll(few, {10, 0, 0});
  run(0.5);
  EXPECT_EQ(nav().stats().hordeAgents, 0);
  EXPECT_EQ(nav().stats().agents, 12);
}

// A horde spawned on one spot 26 from its target: spread on the side that
// faces the target, none ends farther from it than the spot.
TEST_F(HordeTest, agentsJoiningOnOneSpotSpreadTowardTheirDestination) {
  const Vec3 spot{-12, 0, -10};
  const Vec3 target{14, 0, -10};
  const float spotToTarget = flatDistance(spot, target);
  std::vector<NavMeshAgent*> horde;
  for (int i = 0; i < 300; ++i) horde.push_back(&agent("Zombie", spot));
  EXPECT_LE(farthestFrom(horde, spot), 1.0f + 1e-3f) << "until they know where they go they stay close";
  sendAll(horde, target);
  for (int frame = 0; frame < 3; ++frame) step();  // one crowd step spreads them
  EXPECT_LE(farthestFrom(horde, target), spotToTarget + 0.1f);
  EXPECT_GT(closestPair(horde), kRadius) << "spread, not piled";
  for (NavMeshAgent* a : horde) EXPECT_TRUE(nav().samplePosition(a->transform().position(), 0.05f));
}

}  // namespace
}  // namespace navtest
