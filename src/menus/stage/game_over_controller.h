#pragma once
// GameOverController: the results screen of a stage battle. As it starts
// it applies the stage flow's progression once: the next level of the
// stage played opens after a win on its highest open level, "currentLevel"
// moves on after a win, the high score is kept and reported to the stage
// leaderboard, score and level milestones show their banners, and the
// battle's score is added to "Points". Its buttons only change scene.

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/ui/widgets.h"

class GameOverController : public engine::Component {
  ENGINE_COMPONENT(GameOverController, engine::Component)
  using ObjectRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::ui::Text>;

  static constexpr int kLastLevelWithNext = 4;  // "Next" shows after a win on levels up to this

  ObjectRef missionCompleteLabel, missionFailedLabel, nextButton;
  ObjectRef highScoreLabe;  // the badge of a new high score
  ObjectRef acheivmentScore, acheivmentLevel;
  TextRef scoreValue, acheivmentScoreLabel, acheivmentLevelLabel;

  void Awake() override;
  void Start() override;

  void restartMethod();
  void nexttMethod();
  void mainMenuMethod();

 private:
  void unlockNextLevel(bool won);
  void keepHighScore();
  void reportHighScore() const;
  void scoreAcheivements();
  void levelAcheivements();
};
