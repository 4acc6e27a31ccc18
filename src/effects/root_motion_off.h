#pragma once
// RootMotionOff: an animator state behaviour. While its state runs, the
// animator's clips do not move the object itself; leaving the state gives
// root motion back.

#include "platform/anim/anim.h"

class RootMotionOff : public engine::StateMachineBehaviour {
 public:
  float ColliderTestTime = 0;
  void OnStateEnter(engine::Animator& animator, const std::string& state) override;
  void OnStateExit(engine::Animator& animator, const std::string& state) override;

  // Makes the name known to animator graphs; run once at start-up.
  static void registerBehaviour();
};
