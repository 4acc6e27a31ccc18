/*
 * Turns root motion off on entering the state and on again on leaving it. Leaving sets it to true
 * whatever it was on entry.
 */
#include "effects/root_motion_off.h"

void RootMotionOff::OnStateEnter(engine::Animator& animator, const std::string&) { animator.applyRootMotion = false; }

void RootMotionOff::OnStateExit(engine::Animator& animator, const std::string&) { animator.applyRootMotion = true; }

void RootMotionOff::registerBehaviour() {
  engine::Animator::registerBehaviour("RootMotionOff", []() -> std::unique_ptr<engine::StateMachineBehaviour> {
    return std::make_unique<RootMotionOff>();
  });
}
