#pragma once
// The result dialogs of a battle. GameCompletePanel (the win dialog)
// unlocks the next level and shows the reward each time it opens; on its
// first opening it also stores the battle's score, pays the reward and
// raises the high score and achievement counters, all in that same frame,
// and from its first frame on keeps the global time stopped.
// LevelFailedPanel (the loss dialog) stops the global time when it first
// opens.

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
  // High score, the two achievement counters and the stage points; the
  // first opening runs them once the win is paid.
  void AchievementChecker();
  void scoreAcheivements();
  void levelAcheivements();

 private:
  void payWin();

  bool paid_ = false;
};

class LevelFailedPanel : public engine::Component {
  ENGINE_COMPONENT(LevelFailedPanel, engine::Component)

  void Start() override;
};
