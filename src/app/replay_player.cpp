/*
 * Replays a recorded battle by putting its starting state back and then feeding it one frame at a
 * time. prepare() comes first, nextFrame() before each step until done(), and finish() last.
 * nextFrame() leaves the frame's actions in ReplayBot, whose Update carries them out during the
 * step, while the bot's summary line is what finish() compares.
 */
#include "app/replay_player.h"

#include "battle/battle_controller.h"
#include "core/game_controller.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflect.h"
#include "platform/scene/world.h"

ENGINE_REFLECT(ReplayBot) {}

void ReplayBot::Update() {
  // As the autoplay bot: the summary first, and nothing more once the battle is over.
  if (summary_.followHubBattle()) actions.clear();
  // An action that finds nothing is only warned about; playing goes on, and finish() judges the
  // outcome by the summary line.
  for (BotAction action : actions)
    if (!performBotAction(action))
      engine::log::warning("replay: the bot's ", botActionName(action), " found nothing to act on at frame ",
                           engine::Time::frameCount());
  // Emptied so that no action is done twice from one recorded frame.
  actions.clear();
}

namespace app {

std::unique_ptr<engine::PrefStore> ReplayPlayer::makeStore() const {
  std::unique_ptr<engine::PrefStore> store = engine::makeMemoryPrefStore();
  for (const auto& [key, value] : replay_.store) {
    // Each value goes back under the type it was recorded with; what is neither an int nor a float
    // must be a string, or std::get throws.
    if (const auto* i = std::get_if<std::int32_t>(&value)) store->setInt(key, *i);
    else if (const auto* f = std::get_if<float>(&value)) store->setFloat(key, *f);
    else store->setString(key, std::get<std::string>(value));
  }
  store->commit();
  return store;
}

bool ReplayPlayer::prepare(engine::World& world) {
  // Tried before anything else is changed, so a refusal leaves the clock, the screen and the hub
  // as they were.
  if (!engine::Random::restoreState(replay_.random)) {
    engine::log::error("cannot play the replay: its /random is not a random source this game can take");
    return false;
  }
  world.clock().restore(replay_.clock);
  screen_ = {replay_.screenWidth, replay_.screenHeight};
  engine::Screen::setSize(screen_.first, screen_.second);
  Game_Controller::Instance().selected_Mission = replay_.mission;
  Game_Controller::Instance().selected_Level = replay_.level;
  engine::GameObject& holder = world.createObject("-AutoPlayer");
  // The battle's scene loads after this, and the bot has to outlive that load.
  world.dontDestroyOnLoad(holder);
  bot_ = engine::Ref<ReplayBot>(&holder.addComponent<ReplayBot>());
  return true;
}

// Call it only while done() is false, as the index is not checked. The screen size is set before
// the input is fed, and both come before the step.
double ReplayPlayer::nextFrame(engine::World& world) {
  const ReplayFrame& frame = replay_.frames[next_++];
  // A size is recorded only when it changed, so screen_ carries the last one over the frames
  // between.
  if (frame.screenSize) screen_ = *frame.screenSize;
  // The window may be another size: touches land where they landed.
  if (engine::Screen::width() != screen_.first || engine::Screen::height() != screen_.second)
    engine::Screen::setSize(screen_.first, screen_.second);
  if (frame.sentToBackground) engine::Device::onSentToBackground().raise();
  world.service<engine::input::Input>().feedRecorded(frame.input, frame.typedText, frame.dropWaiting);
  if (bot_) bot_->actions = frame.botActions;
  return frame.seconds;
}

// A run stopped early, say after 300 of 900 frames, returns 0 without comparing, since its battle
// had no chance to reach the recorded end.
int ReplayPlayer::finish() const {
  const std::string replayed = bot_ ? bot_->summary() : std::string();
  if (!done()) {
    engine::log::info("replay: stopped after ", next_, " of ", replay_.frames.size(), " frames");
    return 0;
  }
  if (replay_.summary.empty()) {
    engine::log::info("replay: all ", replay_.frames.size(), " frames played; the recorded battle did not end");
    return 0;
  }
  // The whole text must be equal; a bot that is gone or wrote no line gives an empty string,
  // reported as "no end".
  if (replayed == replay_.summary) {
    engine::log::info("replay: the battle ended as recorded");
    return 0;
  }
  engine::log::error("replay: the battle went another way than recorded; recorded \"", replay_.summary, "\", replayed \"",
                     replayed.empty() ? std::string("no end") : replayed, "\"");
  return 1;
}

}  // namespace app
