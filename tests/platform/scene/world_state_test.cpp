// What a world keeps to itself, so that one run (or one test) never shapes
// the next: warnings given once, random draws, and class-wide values.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/scene/world_local.h"

namespace {

// Checks that state reached through static calls and static variables belongs to the world that is
// alive, and is put back when that world ends. The tests open and close worlds in nested blocks,
// and the order in which those blocks end is what they examine. The captured log is not part of
// that state: it runs on across worlds, so the expected counts are running totals.
engine::WorldOptions testAssets() { return engine::WorldOptions{GRIMFIELD_TEST_DATA "/assets"}; }

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Says "<what> is odd" once per key, and how often it has been said so far.
std::size_t warnOddTwice(const std::string& what) {
  // The second call uses the same key and must stay silent, so one visit adds at most one line to
  // the total returned.
  engine::log::warningOnce("odd:" + what, what, " is odd");
  engine::log::warningOnce("odd:" + what, what, " is odd");
  return count(engine::log::captured(), what + " is odd");
}

// The range is so wide that two different sequences are very unlikely to agree on all three
// numbers. A braced list is evaluated from left to right, so the order of the draws is fixed.
std::vector<int> threeDraws() {
  return {engine::Random::rangeInclusive(0, 1 << 30), engine::Random::rangeInclusive(0, 1 << 30),
          engine::Random::rangeInclusive(0, 1 << 30)};
}

TEST(WorldState, AWarningGivenOnceIsGivenOncePerWorld) {
  engine::log::clearCaptured();
  {
    engine::World first(testAssets());
    EXPECT_EQ(warnOddTwice("the first world's spawn"), 1u);
  }
  engine::World second(testAssets());
  // The total of 2 is one line from each world.
  EXPECT_EQ(warnOddTwice("the first world's spawn"), 2u) << "a new world warns afresh";
}

TEST(WorldState, AWorldInsideAnotherWarnsAfreshAndLeavesTheOuterKeysAsTheyWere) {
  engine::log::clearCaptured();
  engine::World outer(testAssets());
  EXPECT_EQ(warnOddTwice("the camera"), 1u);
  {
    engine::World inner(testAssets());
    EXPECT_EQ(warnOddTwice("the camera"), 2u);
    EXPECT_EQ(warnOddTwice("the light"), 1u);
  }
  // Still 2, because the outer world's key was set aside, not erased, while the inner world lived.
  EXPECT_EQ(warnOddTwice("the camera"), 2u) << "the outer world still remembers its warning";
  EXPECT_EQ(warnOddTwice("the light"), 2u) << "but not the inner world's";
}

TEST(WorldState, OneWorldsDrawsAndSeedsDoNotShiftTheNextWorlds) {
  engine::Random::seed(9);
  std::vector<int> firstDraws;
  {
    engine::World first(testAssets());
    firstDraws = threeDraws();
  }
  {
    engine::World reseeding(testAssets());
    EXPECT_EQ(threeDraws(), firstDraws) << "it starts where the first one started";
    // Reseeds and draws inside this world, to show that neither the seed nor the position in the
    // sequence leaks out when it ends.
    engine::Random::seed(1);
    threeDraws();
  }
  EXPECT_EQ(engine::Random::currentSeed(), 9u);
  engine::World third(testAssets());
  EXPECT_EQ(threeDraws(), firstDraws);
}

TEST(WorldState, AClassWideValueStartsAfreshInEachWorldAndLastsAcrossSceneLoads) {
  static engine::WorldLocal<int> kills{3};
  kills = 40;  // outside any world: a value of its own
  {
    engine::World first(testAssets());
    EXPECT_EQ(kills, 3);
    kills = 7;
    kills += 1;
    ASSERT_EQ(first.loadSceneNow("nav_empty"), std::nullopt);
    // 7 + 1, carried over the scene load; a reset would give 3 again.
    EXPECT_EQ(kills, 8) << "a scene load is no new world";
  }
  // The value set outside any world comes back once the world is gone.
  EXPECT_EQ(kills, 40);
  engine::World second(testAssets());
  EXPECT_EQ(kills, 3) << "what the first world left is gone";
}

}  // namespace
