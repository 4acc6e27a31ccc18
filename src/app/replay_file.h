#pragma once
// One battle as a replay file: where it started (scene, level, the random
// source, the clock, the screen, the ad stand-in's form and a copy of the
// preference store) and, frame by frame, the real seconds the frame took
// and everything that came in from outside (the input layer's events, the
// window going away, a new screen size, the bot's direct actions). Played
// from the same start with the same frames, the battle goes the same way
// and ends on the same summary line.
//
// The file is JSON with a format name, a version and a check sum over the
// rest: a file that is damaged (cut short, edited, not JSON) or of another
// version is refused with the file, the JSON path and the reason.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bot_actions.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"

namespace app {

// Raise it whenever a file of the old version would play differently.
inline constexpr int kReplayVersion = 1;

struct ReplayFrame {
  double seconds = 0;  // real seconds, as World::step took them
  std::vector<engine::input::Input::Fed> input;
  std::string typedText;
  bool dropWaiting = false;       // the input layer let go of everything (focus lost)
  bool sentToBackground = false;  // the window went away just before this frame
  std::optional<std::pair<int, int>> screenSize;  // pixels, when it changed before this frame
  std::vector<BotAction> botActions;              // in the order the bot did them
};

struct Replay {
  std::string scene;
  int mission = 1, level = 1;  // the hub's choice when the battle began
  std::uint64_t seed = 0;      // the run's --seed (or the system's draw)
  std::string random;          // engine::Random::state() when the battle began
  engine::Clock::State clock;
  int screenWidth = 0, screenHeight = 0;
  bool dev = false, window = false;  // the ad stand-in's form
  std::vector<std::pair<std::string, engine::PrefStore::Value>> store;
  std::vector<ReplayFrame> frames;
  std::string summary;  // the battle's summary line; empty when it did not end
};

// The battle scenes a replay may start in: "GamePlay" and the stage
// flow's regions ("GamePlayRegion01" ...), plain names only.
bool isBattleScene(std::string_view name);

std::string replayText(const Replay& replay);

// The "check" of a file: over the compact JSON text of everything else.
std::string replayCheckSum(std::string_view textWithoutCheck);

struct ReadReplay {
  std::optional<Replay> replay;  // set exactly when error is empty
  std::string error;             // "<file>: <json path>: <reason>"
};
ReadReplay readReplay(const std::filesystem::path& file);

}  // namespace app
