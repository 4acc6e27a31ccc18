/*
 * Checks how arguments become options and how the default data directory is chosen, without
 * starting the game. The parser hands back the options together with an error text, and an empty
 * text means the arguments were accepted, so the tests look at that first. The data directory
 * depends on the environment, which ScopedEnv changes for one row and then puts back, so no row or
 * later test sees another's values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

// A value may follow its flag as the next argument or after an equals sign; the list mixes both
// forms.
TEST(CommandLine, ReadsEveryFlagInBothSpellings) {
  const auto parsed = app::parseCommandLine(
      {"--headless", "--scene", "GamePlay", "--seed=42", "--data-dir", "/tmp/x", "--frames=10", "--seconds", "2.5", "--dev"});
  ASSERT_EQ(parsed.error, "");
  const app::Options& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, "GamePlay");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.frames, 10);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_TRUE(o.dev);
}

TEST(CommandLine, DefaultsStartTheSplashWithoutLimits) {
  const auto parsed = app::parseCommandLine({});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.scene, "Splash");
  EXPECT_FALSE(parsed.options.headless);
  // The limits and the seed are optionals: empty means not given, which differs from zero.
  EXPECT_FALSE(parsed.options.frames);
  EXPECT_FALSE(parsed.options.seconds);
  EXPECT_FALSE(parsed.options.seed);
}

TEST(CommandLine, ReadsTheWindowFlags) {
  const auto defaults = app::parseCommandLine({});
  EXPECT_EQ(defaults.options.width, 1280);
  EXPECT_EQ(defaults.options.height, 720);
  EXPECT_FALSE(defaults.options.fullscreen);
  EXPECT_TRUE(defaults.options.vsync);

  const auto parsed = app::parseCommandLine({"--size", "800x600", "--fullscreen", "--no-vsync"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.width, 800);
  EXPECT_EQ(parsed.options.height, 600);
  EXPECT_TRUE(parsed.options.fullscreen);
  EXPECT_FALSE(parsed.options.vsync);
}

// An --out belongs to the --screenshot before it, and the list keeps the order given: 12 stays
// ahead of 0.
TEST(CommandLine, EachScreenshotTakesTheOutFileAfterIt) {
  const auto parsed = app::parseCommandLine({"--screenshot", "12", "--out", "a.png", "--screenshot=0", "--out=b.png"});
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.options.screenshots.size(), 2u);
  EXPECT_DOUBLE_EQ(parsed.options.screenshots[0].time, 12);
  EXPECT_EQ(parsed.options.screenshots[0].out, "a.png");
  EXPECT_DOUBLE_EQ(parsed.options.screenshots[1].time, 0);
  EXPECT_EQ(parsed.options.screenshots[1].out, "b.png");
}

// Each row checks a fragment of the message. 10x10 is well formed but below the minimum of 64, and
// a second --out fails because the first has already used up the screenshot.
TEST(CommandLine, RefusesBadWindowAndScreenshotFlags) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "each 64 to 16384"},
      {{"--size", "axb"}, "--size needs WIDTHxHEIGHT"},
      {{"--screenshot", "-1", "--out", "a.png"}, "--screenshot needs a game time"},
      {{"--screenshot", "3"}, "needs an --out FILE after it"},
      {{"--out", "a.png"}, "follows no --screenshot"},
      {{"--screenshot", "1", "--out", "a.png", "--out", "b.png"}, "follows no --screenshot"},
      {{"--headless", "--screenshot", "1", "--out", "a.png"}, "--screenshot needs a window"},
  };
  for (const Case& c : cases) {
    const auto parsed = app::parseCommandLine(c.args);
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.args[0] << ": " << parsed.error;
  }
}

namespace {

// Sets (or, for nullptr, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // gave. An empty optional records that the variable was unset, as distinct from set to an
    // empty text.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }
  // A copy would restore the variable a second time, perhaps after someone else had set it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> saved_;
};

}  // namespace

TEST(CommandLine, TheDefaultDataDirTakesOnlyAnAbsoluteXdgDataHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* expected;
  } cases[] = {
      {"/srv/games", "/srv/games/grimfield"},
      {nullptr, "/home/player/.local/share/grimfield"},
      {"", "/home/player/.local/share/grimfield"},
      {"relative/data", "/home/player/.local/share/grimfield"},
      {"./data", "/home/player/.local/share/grimfield"},
  };
  // HOME is fixed for the whole test, so the fallback path is the same on every machine.
  const ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(app::defaultDataDir(), std::filesystem::path(c.expected));
  }
}
