#pragma once
// A simple bot that plays battles through the game's own inputs, for
// headless smoke runs: it presses the tutorial's skip button, turns the
// view toward the nearest zombie and presses the fire button while the
// crosshair is red. When the battle is won or lost and the HUD's result
// dialog has opened it writes one summary line and ends the run.

#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

class GameController;
class Tutorial_Game;

class AutoPlayer : public engine::Component {
  ENGINE_COMPONENT(AutoPlayer, engine::Component)

  bool fires = true;            // false: the idle bot, which only waits
  float turnRate = 240;         // degrees per second, like a quick thumb
  float fireInterval = 0.25f;   // seconds between two presses of fire
  bool quitAtEnd = true;

  void Update() override;

  // The line written at the end of a battle; empty before.
  const std::string& summary() const { return summary_; }

 private:
  void skipTutorial();
  void aimAndFire();
  bool battleOver(const GameController& battle);
  engine::GameObject* nearestZombie(const engine::Vec3& from) const;
  void turnToward(const engine::Vec3& point);
  void pressFire();

  static constexpr double kResultDialogWait = 10;  // real seconds after the end

  std::string summary_;
  double endedAt_ = -1;  // real time the battle ended
  bool skipped_ = false;
  double lastShot_ = -1e9;
};
