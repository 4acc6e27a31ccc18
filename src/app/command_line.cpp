/*
 * Turns the argument list into Options or one error message. parseCommandLine() walks the
 * arguments once and looks each flag up in two tables: switches, which take no value, and value
 * flags, whose readers check the text and store it. Once every argument is read, checkReplay() and
 * checkScreenshots() test the combinations, as flags may come in any order. The first error ends
 * the work, and the caller must look at the error before using the options. The usage text and the
 * default data folder are here too.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace app {
namespace {

bool parseUnsigned(const std::string& text, std::uint64_t& out) {
  // strtoull accepts a sign and wraps negatives, so "-1" would come out as 18446744073709551615.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  // errno catches a number too big for the type, and *end catches trailing text such as "12x". The
  // output is written only on success.
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool parsePositiveSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan"; isfinite refuses both.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0) return false;
  out = v;
  return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::uint64_t w = 0, h = 0;
  // "1280x720" splits at the first x into "1280" and "720". In "1280x720x2" the second part is
  // "720x2", which fails.
  if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
  constexpr std::uint64_t kMinSide = 64, kMaxSide = 16384;  // pixels
  // Both sides are checked before either is stored, so a refused size leaves the old width and
  // height, and the casts to int cannot overflow.
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

using ValueReader = std::function<std::string(Options&, const std::string&)>;

// Each reader returns an empty string on success or the message to show. The table is built on the
// first call and shared after that.
const std::map<std::string, ValueReader>& valueFlags() {
  static const std::map<std::string, ValueReader> flags{
      {"--scene",
       [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--scene needs a scene name";
         o.scene = v;
         return {};
       }},
      {"--seed",
       [](Options& o, const std::string& v) -> std::string {
         std::uint64_t n;
         if (!parseUnsigned(v, n)) return "--seed needs a whole number of 0 or more, not \"" + v + "\"";
         o.seed = n;
         return {};
       }},
      {"--data-dir",
       [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--data-dir needs a folder";
         o.dataDir = v;
         return {};
       }},
      {"--frames",
       [](Options& o, const std::string& v) -> std::string {
         std::uint64_t n;
         // The upper limit is what the signed frame count can hold, so the cast below keeps the
         // value.
         if (!parseUnsigned(v, n) || n == 0 || n > INT64_MAX) return "--frames needs a whole number above 0, not \"" + v + "\"";
         o.frames = static_cast<std::int64_t>(n);
         return {};
       }},
      {"--level",
       [](Options& o, const std::string& v) -> std::string {
         std::uint64_t n;
         if (!parseUnsigned(v, n) || n == 0 || n > 1000) return "--level needs a level number from 1 to 1000, not \"" + v + "\"";
         o.level = static_cast<int>(n);
         return {};
       }},
      {"--autoplay",
       [](Options& o, const std::string& v) -> std::string {
         if (v == "fire") o.autoplay = Options::Autoplay::Fire;
         else if (v == "idle") o.autoplay = Options::Autoplay::Idle;
         else return "--autoplay takes no value or =idle, not \"" + v + "\"";
         return {};
       }},
      {"--size",
       [](Options& o, const std::string& v) -> std::string {
         if (!parseSize(v, o.width, o.height)) return "--size needs WIDTHxHEIGHT in pixels, each 64 to 16384, not \"" + v + "\"";
         return {};
       }},
      {"--screenshot",
       [](Options& o, const std::string& v) -> std::string {
         double t = 0;
         // 0 is a valid time for a screenshot, but parsePositiveSeconds() refuses it, so it is let
         // through here and t stays 0.
         if (v != "0" && !parsePositiveSeconds(v, t)) return "--screenshot needs a game time in seconds, 0 or more, not \"" + v + "\"";
         // The file name stays empty until an --out fills it; checkScreenshots() reports one that
         // never was.
         o.screenshots.push_back({t, {}});
         return {};
       }},
      {"--out",
       [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--out needs a file name";
         // A file name belongs to the latest screenshot. "--screenshot 2 --out a.png --screenshot
         // 5 --out b.png" makes two pairs, while a second --out straight after the first is
         // refused.
         if (o.screenshots.empty() || !o.screenshots.back().out.empty()) return "--out " + v + " follows no --screenshot T";
         o.screenshots.back().out = v;
         return {};
       }},
      {"--replay",
       [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--replay needs a replay file";
         o.replay = v;
         return {};
       }},
      {"--seconds",
       [](Options& o, const std::string& v) -> std::string {
         double s;
         if (!parsePositiveSeconds(v, s)) return "--seconds needs a number of seconds above 0, not \"" + v + "\"";
         o.seconds = s;
         return {};
       }},
  };
  return flags;
}

// A switch given with a value, such as "--dev=1", is not matched here and ends as an unknown
// option.
const std::map<std::string, std::function<void(Options&)>>& switches() {
  static const std::map<std::string, std::function<void(Options&)>> flags{
      {"--headless", [](Options& o) { o.headless = true; }},
      {"--dev", [](Options& o) { o.dev = true; }},
      {"--fullscreen", [](Options& o) { o.fullscreen = true; }},
      {"--no-vsync", [](Options& o) { o.vsync = false; }},
      {"--help", [](Options& o) { o.help = true; }},
      {"-h", [](Options& o) { o.help = true; }},
  };
  return flags;
}

// A replay plays the battle as it was recorded: where it starts and how
// long it runs are the file's, and it never touches a data folder.
std::string checkReplay(const std::vector<std::string>& args, const Options& o) {
  if (o.replay.empty()) return {};
  // The raw arguments are searched because Options cannot tell a flag that was given from a
  // default: "--level 1" leaves the same value as no --level at all. Both the "--level 1" and the
  // "--level=1" form are caught.
  for (const char* own : {"--scene", "--seed", "--level", "--autoplay", "--data-dir", "--size", "--frames", "--seconds", "--dev"})
    for (const std::string& arg : args)
      if (arg == own || arg.starts_with(std::string(own) + "="))
        return std::string("--replay plays the battle as it was recorded: leave out ") + own;
  return {};
}

std::string checkScreenshots(const Options& o) {
  for (const Options::Screenshot& shot : o.screenshots)
    if (shot.out.empty()) return "--screenshot " + std::to_string(shot.time) + " needs an --out FILE after it";
  if (!o.screenshots.empty() && o.headless) return "--screenshot needs a window: leave out --headless (use xvfb-run or SDL_VIDEODRIVER=offscreen)";
  return {};
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Only the first = splits, so "--data-dir=/a=b" keeps "/a=b" as its value. Short flags are not
    // split.
    if (auto eq = flag.find('='); eq != std::string::npos && flag.rfind("--", 0) == 0) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    // This must come before the value table, where --autoplay also stands: there a bare
    // "--autoplay --headless" would take "--headless" as its value.
    if (flag == "--autoplay" && !inlineValue) {
      result.options.autoplay = Options::Autoplay::Fire;
      continue;
    }
    if (auto s = switches().find(flag); s != switches().end() && !inlineValue) {
      s->second(result.options);
      continue;
    }
    auto v = valueFlags().find(flag);
    if (v == valueFlags().end()) {
      result.error = "unknown option \"" + args[i] + "\" (see --help)";
      return result;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Moving i on uses up the next argument, so the loop does not read it again as a flag.
      value = args[++i];
    } else {
      result.error = flag + " needs a value";
      return result;
    }
    if (std::string error = v->second(result.options, value); !error.empty()) {
      result.error = error;
      return result;
    }
  }
  // Only one error is reported, and a replay conflict comes before a screenshot one.
  result.error = checkReplay(args, result.options);
  if (result.error.empty()) result.error = checkScreenshots(result.options);
  return result;
}

// The defaults and limits in this text are typed by hand, so a change to Options or to the flag
// tables has to be made here as well.
std::string usage() {
  return "Usage: grimfield [options]\n"
         "  --headless        run without window, GL or audio device, at a fixed frame time\n"
         "  --scene NAME      start in scene NAME (default Splash)\n"
         "  --seed N          fix every random draw\n"
         "  --data-dir DIR    keep the preference store and the log in DIR\n"
         "                    (default $XDG_DATA_HOME/grimfield or ~/.local/share/grimfield)\n"
         "  --frames N        stop after N frames\n"
         "  --seconds S       stop after S seconds (simulated seconds when headless)\n"
         "  --level N         the level a battle plays when started here (default 1)\n"
         "  --autoplay[=idle] a bot plays the battle (idle: it never fires), prints a\n"
         "                    summary line at the end and exits\n"
         "  --size WxH        window size in pixels (default 1280x720)\n"
         "  --fullscreen      fill the screen\n"
         "  --no-vsync        do not wait for the display between frames\n"
         "  --screenshot T --out FILE\n"
         "                    save the frame shown at game time T seconds as a PNG;\n"
         "                    repeat the pair for more frames. The run then steps a\n"
         "                    fixed 1/60 s per frame and ends after the last one.\n"
         "                    Works under xvfb-run and with SDL_VIDEODRIVER=offscreen.\n"
         "  --replay FILE     play back a battle from its replay file (the data\n"
         "                    folder's replays/ keeps the last 20 battles); it\n"
         "                    ends on the battle's summary line. Takes --headless,\n"
         "                    --fullscreen, --no-vsync and --screenshot only\n"
         "  --dev             development mode: debug lines in the log, and the ad\n"
         "                    stand-in's placeholders and timings\n"
         "  --help            show this text\n"
         "In the window: F3 shows frames per second and milliseconds per frame.\n";
}

// Only works out the path; it does not create the folder.
std::filesystem::path defaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base
  // directory rules say: it would put the store wherever the game starts.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "grimfield";
  // An empty HOME is passed over, since it would give a path relative to the working directory.
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "grimfield";
  return std::filesystem::current_path() / "grimfield-data";
}

}  // namespace app
