#pragma once
// The one line a finished battle leaves in the log (and on the console):
// its result, the kills of each weapon, health, score, game time and frame,
// and what the result dialog left in the store. The autoplay bot writes it
// through its own BattleSummary; BattleSummaryLog writes it in runs where
// nobody but a player (or a replay) plays, so every battle ends on a line a
// replay can be held against.

#include <array>
#include <string>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

class GameController;

class BattleSummary {
 public:
  BattleSummary() = default;
  ~BattleSummary();
  BattleSummary(const BattleSummary&) = delete;
  BattleSummary& operator=(const BattleSummary&) = delete;

  // `battle` begins: the kills counted so far were another battle's.
  void begin(GameController& battle);
  // True once the battle is won or lost. The line is made (and logged) when
  // the HUD's result dialog has opened, 10 real seconds after the end, or
  // as the battle's scene goes (a stage battle leaves for its results
  // screen as its dialog shows, without stopping the time).
  bool over();
  // Follows the hub's battle: begins each new one, then over().
  bool followHubBattle();
  // Empty until made.
  const std::string& line() const { return line_; }
  // What the battle saw beyond its kills since begin(), as the line has it.
  std::string battleFigures() const;

 private:
  std::string killsByWeapon() const;
  void make(const GameController& battle, bool won, const std::string& dialog);
  void onSceneLeaving(engine::Scene& scene);
  bool won() const;
  bool lost() const;

  static constexpr double kResultDialogWait = 10;  // real seconds after the end

  std::array<int, 3> killsBefore_{};  // the world's kill tally when it began, by weapon
  int gunmenBefore_ = 0, healedBefore_ = 0, grenadesBefore_ = 0;  // the world's battle tally when it began
  std::string line_;
  double endedAt_ = -1;  // real time the battle ended
  engine::Ref<GameController> battle_;
  engine::World* world_ = nullptr;  // where the scene hook is
  std::uint64_t sceneHook_ = 0;
};

class BattleSummaryLog : public engine::Component {
  ENGINE_COMPONENT(BattleSummaryLog, engine::Component)

  void Update() override;

 private:
  BattleSummary summary_;
};
