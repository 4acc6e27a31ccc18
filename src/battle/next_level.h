#pragma once
// Next_Level: where the win dialog's "Next" leads while the battle runs
// without the menus: the next open level of the mission, in this scene
// again. It waits out the HUD's click routine first, so the banners that
// routine hides are gone before the scene changes.

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class Next_Level : public engine::Component {
  ENGINE_COMPONENT(Next_Level, engine::Component)

  static constexpr double kWaitSeconds = 0.2;  // game time: after the HUD's 0.1 s click routine

  void PlayNextLevel();

 private:
  engine::Routine loadNextLevel();
};
