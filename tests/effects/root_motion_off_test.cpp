/*
 * Drives the gunman's animator into a state and out again by triggers, checking that root motion
 * is off only while that state lasts.
 */
#include <gtest/gtest.h>

#include "platform/anim/anim.h"
#include "support/game_fixture.h"

namespace {

// The gunman's graph: its crouch-fire and death states carry RootMotionOff.
class RootMotionOffTest : public GameTest {
 protected:
  RootMotionOffTest() {
    engine::GameObject& g = make("Gunman");
    animator = &g.addComponent<engine::Animator>();
    animator->graph = "gunman";
    animator->applyRootMotion = true;
    // The tests expect Idle at their start, so the graph gets one frame to run after its name is
    // set.
    frame();
  }
  engine::Animator* animator = nullptr;
};

TEST_F(RootMotionOffTest, EnteringItsStateStopsRootMotionAndLeavingGivesItBack) {
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->applyRootMotion);
  animator->setTrigger("canCrouchFire");
  frame();
  EXPECT_EQ(animator->currentStateName(), "Crouch with auto fire");
  EXPECT_FALSE(animator->applyRootMotion);
  animator->setTrigger("canIdle");
  frame();
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->applyRootMotion);
}

}  // namespace
