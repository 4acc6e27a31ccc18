// A panel's timed step: once after its delay, or once when hurried.

#include "platform/ui/after_delay.h"

#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace {

using engine::ui::AfterDelay;

class AfterDelayTest : public test::WorldTest {
 protected:
  AfterDelayTest() { engine::ComponentRegistry::global().add<AfterDelay>(); }

  AfterDelay& panel(float delay) {
    engine::GameObject& o = world.createObject("Panel");
    o.addComponent<test::Probe>();
    auto& step = o.addComponent<AfterDelay>();
    step.delay = delay;
    // The binding calls Ping on the Probe of the same object, and pings() counts those calls.
    step.onElapsed.push_back({engine::Ref<engine::GameObject>(&o), "Probe", "Ping", {}});
    return step;
  }

  static int pings() {
    int n = 0;
    for (const auto& e : of("Panel")) n += e == "Ping";
    return n;
  }
};

TEST_F(AfterDelayTest, CallsItsBindingsOnceWhenTheDelayIsOver) {
  panel(0.5f);
  // The first frame starts the clock, so four steps of 1/8 s make 3/8 s and the fifth reaches the
  // 0.5 s.
  step(4, kEighth);
  EXPECT_EQ(pings(), 0) << "3/8 s after its first frame";
  step(1, kEighth);
  EXPECT_EQ(pings(), 1);
  step(16, kEighth);
  EXPECT_EQ(pings(), 1);
}

TEST_F(AfterDelayTest, AHurriedStepIsTakenOnceAndTheTimedOneIsDropped) {
  AfterDelay& step = panel(0.5f);
  // The local `step` hides the fixture's method of that name, hence this->.
  this->step(1, kEighth);
  step.Fire();
  step.Fire();  // a double tap on "Next"
  EXPECT_EQ(pings(), 1);
  // Two more seconds take the panel well past its 0.5 s, when the timed call would come.
  this->step(16, kEighth);
  EXPECT_EQ(pings(), 1);
  EXPECT_TRUE(step.hasFired());
}

}  // namespace
