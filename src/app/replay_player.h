#pragma once
// Plays a battle back from its replay file: the world starts where the
// battle started (the random source, the clock, the screen, the hub's
// mission and level, and a scratch store holding a copy of what the
// player's store held then, so the player's own progress is never read or
// written), and each frame is stepped with its recorded time after its
// recorded events are fed. ReplayBot sits where the autoplay bot (or the
// summary of a player's battle) sat, does the bot's direct actions in the
// frame they were done, and writes the battle's summary line; at the end
// the player says whether the line is the one recorded.

#include <memory>
#include <string>

#include "app/battle_summary.h"
#include "app/replay_file.h"
#include "platform/scene/component.h"
#include "platform/store/prefs.h"

class ReplayBot : public engine::Component {
  ENGINE_COMPONENT(ReplayBot, engine::Component)

  void Update() override;

  // The bot's actions of the frame about to be stepped.
  std::vector<BotAction> actions;
  const std::string& summary() const { return summary_.line(); }

 private:
  BattleSummary summary_;
};

namespace app {

class ReplayPlayer {
 public:
  explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

  const Replay& replay() const { return replay_; }
  // A store in memory holding the recorded copy.
  std::unique_ptr<engine::PrefStore> makeStore() const;
  // Before the battle's scene loads: the random source, the clock, the
  // screen, the hub, and the bot in its place. False with an error line
  // when the recorded random source cannot be taken.
  bool prepare(engine::World& world);

  bool done() const { return next_ >= replay_.frames.size(); }
  // Feeds the next frame's outside events and returns its real seconds.
  double nextFrame(engine::World& world);
  // After the run: 0 when the battle ended on its recorded line (or the
  // recording ended before its battle did), 1 with a message otherwise.
  int finish() const;

 private:
  Replay replay_;
  std::size_t next_ = 0;
  std::pair<int, int> screen_{0, 0};
  engine::Ref<ReplayBot> bot_;
};

}  // namespace app
