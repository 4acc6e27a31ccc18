// Programmer errors stop the program where they are made, in the builds
// that keep assertions (Debug, the sanitizer build); a release build
// compiles them out.

#include <gtest/gtest.h>

#include "platform/core/assert.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace {

struct Target : engine::Object {
  int value = 7;
};

class AssertTier : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running. With assertions compiled out, the
    // dead Ref and the loose component below would be used for real instead of stopping.
    if (!ENGINE_ASSERTS_ON) GTEST_SKIP() << "assertions are compiled out of this build";
    // The threadsafe style runs the test binary again for each death check rather than going on
    // from a plain fork, so threads already started in this process cannot upset the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(AssertTier, ALiveRefWorksAndADeadOneStopsWhereItIsDereferenced) {
  engine::Ref<Target> ref;
  {
    Target target;
    ref = engine::Ref<Target>(target);
    EXPECT_EQ(ref->value, 7);
  }
  // The inner block has ended the target's life while ref lives on, so ref now tests false instead
  // of pointing at freed stack memory.
  EXPECT_FALSE(ref) << "testing a dead handle is always allowed";
  EXPECT_DEATH((void)ref->value, "a Ref used without testing it");
  EXPECT_DEATH((void)(*engine::Ref<Target>()).value, "a Ref used without testing it");
}

TEST_F(AssertTier, AComponentWithoutAnObjectStopsWhereItIsUsed) {
  engine::Component loose;
  EXPECT_DEATH((void)loose.gameObject(), "a component used before it was added to an object");
  EXPECT_DEATH((void)loose.name(), "a component used before it was added to an object");
}

TEST(AssertTierOff, ReleaseBuildsDoNotEvenEvaluateTheCondition) {
  if (ENGINE_ASSERTS_ON) GTEST_SKIP() << "assertions are on in this build";
  int evaluated = 0;
  // The side effect in the condition is the probe: had the macro evaluated it, evaluated would be
  // 1.
  ENGINE_ASSERT(++evaluated > 0, "never checked");
  EXPECT_EQ(evaluated, 0);
}

}  // namespace
