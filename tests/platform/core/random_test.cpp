// The game's random source: range ends and repeatable seeds.

#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

namespace Random = engine::Random;

// One range and the whole set of values it may give. The name becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct RangeCase {
  const char* name;
  bool inclusive;
  int min, max;
  std::set<int> values;  // exactly what comes out, over many draws
};

class IntRanges : public testing::TestWithParam<RangeCase> {};

TEST_P(IntRanges, GiveEveryValueInsideAndNothingOutside) {
  const RangeCase& c = GetParam();
  // The fixed seed makes the outcome the same on each run. With at most four values to hit, 2000
  // draws leave practically no chance of missing one.
  Random::seed(12345);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i)
    seen.insert(c.inclusive ? Random::rangeInclusive(c.min, c.max) : Random::rangeExclusive(c.min, c.max));
  // Equal sets check both directions at once: a missing value fails as surely as one outside the
  // range.
  EXPECT_EQ(seen, c.values);
}

// Ranges with nothing in them are legal and give min: 5 to 2 inclusive gives 5, and 3 to 3
// exclusive gives 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntRanges,
    testing::Values(RangeCase{"InclusiveHitsBothEnds", true, 1, 3, {1, 2, 3}},
                    RangeCase{"InclusiveAcrossZero", true, -2, 1, {-2, -1, 0, 1}},
                    RangeCase{"InclusiveSingle", true, 4, 4, {4}},
                    RangeCase{"InclusiveReversedGivesMin", true, 5, 2, {5}},
                    RangeCase{"ExclusiveLeavesOutTheEnd", false, 1, 3, {1, 2}},
                    RangeCase{"ExclusiveEmptyGivesMin", false, 3, 3, {3}},
                    RangeCase{"ExclusiveSingle", false, 0, 1, {0}}),
    [](const auto& info) { return info.param.name; });

TEST(Random, TheFullIntRangeStaysInside) {
  Random::seed(7);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // This range has 2^32 values, more than an int can count, so a width worked out in int would
    // overflow. Seeing both signs shows that the draws are not stuck in one half.
    const int v = Random::rangeInclusive(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

// Mixes whole numbers, ranged reals and unit reals, so the sequence covers all three kinds of
// draw. A double holds each int and float drawn here exactly, so comparing the lists loses
// nothing.
std::vector<double> draws(std::uint64_t seed) {
  Random::seed(seed);
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::rangeInclusive(0, 1000));
    out.push_back(Random::range(-1.0f, 1.0f));
    out.push_back(Random::value());
  }
  return out;
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  const auto first = draws(42);
  // The seed is still reported as 42 after 150 draws have moved the generator on.
  EXPECT_EQ(Random::currentSeed(), 42u);
  EXPECT_EQ(draws(42), first);
  EXPECT_NE(draws(43), first);
}

TEST(Random, RealsStayInTheirRange) {
  Random::seed(3);
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = Random::range(2.0f, 3.0f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LE(r, 3.0f);
  }
}

TEST(Random, AKeptStateDrawsAgainWhatFollowedItAndOtherTextChangesNothing) {
  Random::seed(42);
  // One draw moves the generator past its start, so restoring the seed alone would not be enough
  // to repeat what follows.
  Random::rangeInclusive(0, 100);
  const std::string kept = Random::state();
  std::vector<int> after;
  for (int i = 0; i < 20; ++i) after.push_back(Random::rangeInclusive(0, 1000));

  // Another seed takes the generator elsewhere, so both the seed and the sequence checked below
  // must come from the kept text.
  Random::seed(9);
  ASSERT_TRUE(Random::restoreState(kept));
  EXPECT_EQ(Random::currentSeed(), 42u);
  std::vector<int> again;
  for (int i = 0; i < 20; ++i) again.push_back(Random::rangeInclusive(0, 1000));
  EXPECT_EQ(again, after);

  const std::string now = Random::state();
  // Nothing, a lone number, half a state, a state with an extra number, and no numbers at all.
  // Each must be refused as a whole, with the current state unchanged after every try.
  for (const std::string& bad : {std::string(), std::string("42"), kept.substr(0, kept.size() / 2), kept + " 7", std::string("x y")}) {
    EXPECT_FALSE(Random::restoreState(bad)) << bad.substr(0, 40);
    EXPECT_EQ(Random::state(), now);
  }
}

}  // namespace
