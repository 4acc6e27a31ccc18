#pragma once
// A simple bot that plays battles through the game's own inputs, for
// headless smoke runs. It presses the tutorial's skip button, turns toward
// the nearest zombie by dragging a finger for the touch look, sidesteps now
// and then with the left joystick's keys (A and D), walks toward the nearest
// zombie with W while it waits beyond its approach range, and fires while the
// crosshair is red: the rifle alone (its Gun_Fire binding) at zombies
// beyond `rifleRange`, a tap on the fire button (the centre shot and the
// rifle) at nearer ones; it reloads with R when the magazine is empty. A
// gunman in view comes before any zombie: the bot turns to it and fires the
// same way. With no zombie near, it walks to a wounded person, presses the
// helping hand and stands by until the person is healed. When
// the battle is won or lost and the HUD's result dialog has opened (or 10 s
// went by) it writes one summary line, with the kills of each weapon and
// what the dialog left in the store, the gunmen it killed, the people it
// healed and the grenades it threw, and ends the run. A zombie at throwing
// range in a group of three or more gets a grenade (a tap on its button).

#include <array>
#include <optional>
#include <string>

#include "actors/enemy_markers.h"
#include "app/battle_summary.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/component.h"

class GameController;
class Tutorial_Game;

class AutoPlayer : public engine::Component {
  ENGINE_COMPONENT(AutoPlayer, engine::Component)

  bool fires = true;            // false: the idle bot, which only waits
  float turnRate = 240;         // degrees per second, like a quick thumb
  float fireInterval = 0.25f;   // seconds between two shots
  float rifleRange = 8;         // scene units: zombies farther off get the rifle alone
  float sidestepEvery = 5;      // seconds between two sidesteps
  float sidestepFor = 0.4f;     // seconds each way (left, then right back)
  engine::Vec2 grenadeRange{7, 16};  // scene units from the eye to a zombie a grenade is thrown at
  float groupRadius = 6;        // scene units: zombies this near the aimed one are in its group
  float grenadeInterval = 4;    // seconds between two throws
  bool quitAtEnd = true;

  void Update() override;

  // The line written at the end of a battle; empty before.
  const std::string& summary() const { return summary_.line(); }
  // The battle that summary() is about (null before the first).
  GameController* battle() const { return battle_.get(); }
  // What the battle saw beyond its kills, as its summary has it.
  std::string battleFigures() const { return summary_.battleFigures(); }

 private:
  void skipTutorial();
  void aimAndFire();
  bool battleOver();
  std::optional<NeededZombie> nearestZombie(const engine::Vec3& from) const;
  void walkToward(const NeededZombie& zombie);
  bool healNearby(const engine::Vec3& eye);
  void pressHelpingHand();
  void setWalking(bool walk);
  void turnToward(const engine::Vec3& point);
  void dragLook(engine::Vec2 pixels);
  void liftLookFinger();
  void letGo();
  void sidestep(bool allowed);  // false: both keys up
  void fireAt(engine::GameObject& zombie, const engine::Vec3& eye);
  void tapButton(const char* name);
  bool crosshairOnEnemy() const;
  void throwGrenadeAt(engine::GameObject& zombie, const engine::Vec3& eye);
  std::optional<NeededZombie> grenadeFocus() const;
  void fireRifle();
  void reloadWhenEmpty();

  static constexpr int kGroupForGrenade = 3;     // zombies, the aimed one with them
  static constexpr double kWatchGrenadeFor = 3;  // seconds of game time after a throw

  void startNextBattle();

  engine::Ref<GameController> battle_;  // the battle being played
  BattleSummary summary_;
  bool skipped_ = false;
  double lastShot_ = -1e9;
  double lastGrenade_ = -1e9;
  engine::Ref<engine::GameObject> grenadeTarget_;  // the zombie the last grenade went at
  // The look finger: its id, where it went down, how far it has moved.
  std::optional<int> lookFinger_;
  int nextFingerId_ = 100;
  std::size_t fingerPlace_ = 0;  // index of the place it goes down
  engine::Vec2 fingerStart_{0}, fingerOffset_{0};
  engine::Vec2 pendingTurn_{0};  // degrees asked last frame that the look applies this frame
  bool reloadKeyDown_ = false;
  bool walking_ = false;  // holding the left joystick forward
};
