#pragma once
// The executable's flags. `--flag value` and `--flag=value` both work.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::string scene = "Splash";
  std::optional<std::uint64_t> seed;
  std::filesystem::path dataDir;  // empty: the XDG data directory
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;  // of real time (headless: simulated real time)
  bool dev = false;
  bool help = false;
  int level = 1;  // the level a battle started from the command line plays
  enum class Autoplay { Off, Fire, Idle } autoplay = Autoplay::Off;
  // A battle's replay file to play back (empty: play the game).
  std::filesystem::path replay;

  // The window (ignored when headless).
  int width = 1280;  // pixels; --size WxH
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;  // --no-vsync turns it off (benchmarks)
  // Frames to save: each --screenshot T takes the next --out FILE. With any
  // of them the run steps a fixed 1/60 s per frame, so a seed gives the
  // same pictures, and ends after the last one.
  struct Screenshot {
    double time = 0;  // seconds of game time, 0 or more
    std::filesystem::path out;
  };
  std::vector<Screenshot> screenshots;
};

struct ParsedCommandLine {
  Options options;
  std::string error;  // empty when the line was understood
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usage();

// $XDG_DATA_HOME/grimfield when that is an absolute path, else
// ~/.local/share/grimfield, else ./grimfield-data.
std::filesystem::path defaultDataDir();

}  // namespace app
