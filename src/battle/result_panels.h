#pragma once
// The result dialogs of a battle. GameCompletePanel (the win dialog)
// unlocks the next level and shows the reward each time it opens; on its
// first opening it pays the reward and stops the global time. It also
// keeps the achievement counters. LevelFailedPanel (the loss dialog) stops
// the global time when it first opens.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class GameCompletePanel : public engine::Component {
  ENGINE_COMPONENT(GameCompletePanel, engine::Component)

  engine::Ref<engine::ui::Text> ref_reward;
  int reward = 0;  // coins for the won level

  // selected_Level x 6 + 39 coins: 45 for level 1, 99 for level 10.
  static int rewardFor(int level) { return level * 6 + 39; }

  void OnEnable() override;
  void Start() override;

  void setValues();
  // High score, the two achievement counters and the stage points; bound by
  // a scene if it wants them.
  void AchievementChecker();
  void scoreAcheivements();
  void levelAcheivements();
};

class LevelFailedPanel : public engine::Component {
  ENGINE_COMPONENT(LevelFailedPanel, engine::Component)

  void Start() override;
};
