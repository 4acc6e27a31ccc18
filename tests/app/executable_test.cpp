// Runs the real executable as a player or a script would.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/render/image_file.h"
#include "support/run_executable.h"

namespace fs = std::filesystem;

// Five seconds at 60 frames a second gives the 300 frames looked for below.
TEST(Executable, HeadlessRunForFiveSecondsExitsCleanlyAndKeepsItsDataInTheDataDir) {
  const fs::path dir = freshDir("headless");
  const RunResult run = runGrimfield("--headless --seconds 5 --seed 1 --data-dir " + dir.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("scene \"Splash\" loaded"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("stopped after 300 frames"), std::string::npos) << run.output;

  ASSERT_TRUE(fs::exists(dir / "prefs.db"));
  sqlite3* db = nullptr;
  // Opened read-only, so the check can neither create the file nor change it.
  ASSERT_EQ(sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);

  std::ifstream log(dir / "grimfield.log");
  std::stringstream text;
  text << log.rdbuf();
  // The log file must carry the same line that was found in the printed output.
  EXPECT_NE(text.str().find("scene \"Splash\" loaded"), std::string::npos);
  fs::remove_all(dir);
}

// Status 2 marks a refused command line; a run that starts and then fails ends with 1. The rows
// include "nan", which must not pass as a number of seconds, and --headless=yes, where a flag
// without a value is given one.
TEST(Executable, BadCommandLinesAreRefusedWithStatusTwo) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"--seed", "--seed needs a value"},
      {"--seed -3", "--seed needs a whole number"},
      {"--seed=abc", "--seed needs a whole number"},
      {"--frames 0", "--frames needs a whole number above 0"},
      {"--seconds nan", "--seconds needs a number of seconds above 0"},
      {"--seconds -1", "--seconds needs a number of seconds above 0"},
      {"--headless=yes", "unknown option"},
      {"--replay", "--replay needs a value"},
      {"--replay a.replay --seed 3", "--replay plays the battle as it was recorded: leave out --seed"},
      {"--scene=GamePlay --replay a.replay", "leave out --scene"},
  };
  for (const Case& c : cases) {
    const RunResult run = runGrimfield(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << " printed: " << run.output;
  }
}

// The list is kept by hand, so a new flag is checked only once it is added here.
TEST(Executable, HelpListsEveryFlag) {
  const RunResult run = runGrimfield("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* flag : {"--headless", "--scene", "--seed", "--data-dir", "--frames", "--seconds", "--dev", "--help",
                           "--size", "--fullscreen", "--no-vsync", "--screenshot", "--out", "--replay"})
    EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

TEST(Executable, AMissingStartSceneIsReportedAndTheRunFails) {
  const fs::path dir = freshDir("missing");
  const RunResult run = runGrimfield("--headless --frames 3 --scene NoSuchScene --data-dir " + dir.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("NoSuchScene.json: cannot be read"), std::string::npos) << run.output;
  fs::remove_all(dir);
}

// A stored integer, or -1 when the key is absent.
static int storedInt(const fs::path& db, const std::string& key) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  sqlite3_stmt* query = nullptr;
  // The value stays -1 both for a missing key and for a query that could not be prepared, so
  // callers cannot tell the two apart.
  int value = -1;
  if (sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?", -1, &query, nullptr) == SQLITE_OK) {
    // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
    sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
  }
  // After a failed prepare the statement is null, and finalizing null does nothing.
  sqlite3_finalize(query);
  sqlite3_close(handle);
  return value;
}

// Both rows fight the same battle with the same seed, and only the bot's mode differs. In the lost
// row -1 means that the key must not have been stored at all.
TEST(Executable, AutoplayWinsALevelOneBattleAndTheIdleBotLosesIt) {
  struct Case {
    const char* mode;
    const char* summary;
    int gold, mission1Levels;
  } cases[] = {
      {"--autoplay", "result won", 45, 2},
      {"--autoplay=idle", "result lost", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const fs::path dir = freshDir("autoplay");
    const RunResult run =
        runGrimfield(std::string("--headless --scene GamePlay --level 1 --seed 7 --seconds 120 ") + c.mode + " --data-dir " + dir.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string("battle over: ") + c.summary), std::string::npos) << run.output;
    // After a loss the dialog line shows Gold 0 and Mission1Levels 1 although the store holds
    // neither key, so the printed figures and the stored ones are checked apart.
    const std::string dialog = c.gold > 0 ? "win dialog open, time scale 0, Gold 45, Mission1Levels 2"
                                          : "loss dialog open, time scale 0, Gold 0, Mission1Levels 1";
    EXPECT_NE(run.output.find(dialog), std::string::npos) << run.output;
    EXPECT_EQ(storedInt(dir / "prefs.db", "Gold"), c.gold);
    EXPECT_EQ(storedInt(dir / "prefs.db", "Mission1Levels"), c.mission1Levels);
    // A missing key reads as -1, so zero or more shows that the score was stored.
    EXPECT_GE(storedInt(dir / "prefs.db", "Score"), 0) << "the battle stores its score when it ends";
    std::ifstream log(dir / "grimfield.log");
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_NE(logged.str().find(std::string("battle over: ") + c.summary), std::string::npos) << "the summary in the log file";
    fs::remove_all(dir);
  }
}

// The store of a first run, with these flags turned on as the Controls screen would.
static void storeFlags(const fs::path& db, std::initializer_list<const char*> flags) {
  // The prefs table must already exist, so a caller runs the game once on this directory first.
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  for (const char* flag : flags) {
    // The names are joined straight into the SQL, so they must be plain words without quotes.
    const std::string sql = std::string("INSERT OR REPLACE INTO prefs VALUES ('") + flag + "', 0, 1)";
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << flag;
  }
  sqlite3_close(handle);
}

// The colour-blind crosshair, the visual aids and the left-handed mirror
// change what the player sees, never the battle: the bot, which reads the
// crosshair as a player does, plays it to the same summary line.
TEST(Executable, TheVisualAidsAndTheMirrorLeaveTheAutoplayBattleAsItWas) {
  const std::string battle = "--headless --scene GamePlay --level 1 --seed 7 --seconds 120 --autoplay --data-dir ";
  const std::regex summary(R"(battle over: [^\n]*)");
  std::string lines[2];
  for (int withAids = 0; withAids < 2; ++withAids) {
    const fs::path dir = freshDir("aids");
    // Both passes make their store with this short run, which leaves the flags as the one
    // difference between the two battles. It also creates the table that storeFlags writes to.
    ASSERT_EQ(runGrimfield("--headless --scene Splash --frames 2 --data-dir " + dir.string()).status, 0);
    if (withAids) storeFlags(dir / "prefs.db", {"CrosshairMode", "DamageArcs", "HitMarkers", "Subtitles", "LeftHanded"});
    const RunResult run = runGrimfield(battle + dir.string());
    // Removed before the assertion below, which would otherwise return early and leave the
    // directory behind.
    fs::remove_all(dir);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, summary)) << run.output;
    // The match points into this pass's output, which is gone when the pass ends, so the text is
    // copied.
    lines[withAids] = m[0];
  }
  EXPECT_EQ(lines[1], lines[0]);
}

TEST(Executable, TheAutoplayBattleUsesTheRifleAndItsSummarySaysHowManyKillsEachWeaponMade) {
  const fs::path dir = freshDir("rifle");
  const RunResult run = runGrimfield("--headless --scene GamePlay --level 1 --seed 7 --seconds 120 --autoplay --data-dir " + dir.string());
  fs::remove_all(dir);
  std::smatch m;
  // The groups capture the total and the two weapon counts, while the target is matched but not
  // kept. With this seed the figures are 8 kills, 3 by centre shot and 5 by rifle, and 3 + 5 = 8.
  const std::regex line(R"(battle over: result won, kills (\d+), target \d+, kills by weapon \(centre shot (\d+), rifle (\d+)\))");
  ASSERT_TRUE(std::regex_search(run.output, m, line)) << run.output;
  const int kills = std::stoi(m[1]), centre = std::stoi(m[2]), rifle = std::stoi(m[3]);
  EXPECT_GT(rifle, 0) << m[0];
  EXPECT_EQ(centre + rifle, kills) << m[0];
}

// The player's options, all absent on a fresh install, keep the battle as
// it always played: the same seed ends on the same line, figure for figure.
TEST(Executable, ABattleWithDefaultOptionsEndsOnTheSameSummaryAsEver) {
  const fs::path dir = freshDir("defaults");
  const RunResult run = runGrimfield("--headless --scene GamePlay --level 1 --seed 7 --seconds 120 --autoplay --data-dir " + dir.string());
  fs::remove_all(dir);
  // The figures hang together: 1422 frames at 60 a second are 23.7 s. Whatever shifts the battle's
  // timing or its random draws can alter this line, so change the text only when the battle is
  // meant to play differently.
  EXPECT_NE(run.output.find("battle over: result won, kills 8, target 8, kills by weapon (centre shot 3, rifle 5), "
                            "gunmen killed 0, people healed 0, grenades thrown 0, health 1.00, score 160, game time 23.7 s, "
                            "frames 1422, win dialog open, time scale 0, Gold 45, Mission1Levels 2"),
            std::string::npos)
      << run.output;
}

// With no X display the offscreen driver gives the window, as on CI.
std::string windowDriver() {
  // The text goes in front of the command as an environment setting. A DISPLAY that is set but
  // empty counts as no display.
  const char* display = std::getenv("DISPLAY");
  return display && *display ? "" : "SDL_VIDEODRIVER=offscreen ";
}

// The later shot is named first, to show that the order of the flags does not matter. No --frames
// or --seconds is given: the run ends by itself after the last shot, at 1 s, which is 60 frames.
TEST(Executable, ScreenshotsSaveTheFramesAtTheirGameTimesThenTheRunEnds) {
  const fs::path dir = freshDir("shots");
  const RunResult run = runGrimfield("--scene GamePlay --seed 3 --size 320x180 --screenshot 1 --out " + (dir / "b.png").string() +
                                     " --screenshot 0.5 --out " + (dir / "a.png").string() + " --data-dir " + dir.string(),
                                     windowDriver());
  // A machine that can make no window says nothing about screenshots, so the test is skipped there
  // instead of failing.
  if (run.output.find("no window") != std::string::npos) GTEST_SKIP() << "no window can be made here: " << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* name : {"a.png", "b.png"}) {
    // Reading the picture back proves that a whole image was written, where the file's mere
    // existence would not.
    const auto image = engine::render::readImage(dir / name);
    ASSERT_EQ(image.error, "") << name;
    EXPECT_EQ(image.image.width, 320);
    EXPECT_EQ(image.image.height, 180);
  }
  EXPECT_NE(run.output.find("screenshot at game time 0.5"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("stopped after 60 frames"), std::string::npos) << "1 s at the fixed 1/60 s: " << run.output;
  fs::remove_all(dir);
}

// Ten frames cover about 0.17 s, far short of the 5 s asked for. The shot can then never be taken,
// and the run must report that with status 1 and write no picture.
TEST(Executable, AScreenshotTheRunEndsBeforeFailsTheRun) {
  const fs::path dir = freshDir("late-shot");
  const RunResult run = runGrimfield("--scene GamePlay --size 320x180 --frames 10 --screenshot 5 --out " +
                                     (dir / "late.png").string() + " --data-dir " + dir.string(), windowDriver());
  if (run.output.find("no window") != std::string::npos) GTEST_SKIP() << "no window can be made here: " << run.output;
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("screenshot at game time 5 s not taken"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(dir / "late.png"));
  fs::remove_all(dir);
}

// Unlike the screenshot tests, this one does not skip when no window can be made, since that is
// the very case it sets up.
TEST(Executable, WithNoDisplayAndNoDriverAskedForTheGameSaysSoAndFails) {
  const fs::path dir = freshDir("no-display");
  // env -u clears what would give SDL a display or name a driver.
  const RunResult run = runGrimfield("--scene GamePlay --frames 5 --data-dir " + dir.string(),
                                     "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("there is no display"), std::string::npos) << run.output;
  fs::remove_all(dir);
}

TEST(Executable, AutoplayFromTheStageMenuPlaysStageOneLevelAfterLevelAndSumsUp) {
  const fs::path dir = freshDir("stage-flow");
  const RunResult run = runGrimfield("--headless --autoplay --scene Menu --seed 7 --seconds 150 --data-dir " + dir.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("stage battle 1: level 1, result won"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("stage battle 2: level 2, result won"), std::string::npos) << run.output;
  // Each battle's line carries the same figures as the battle bot's summary.
  const std::regex figures(R"(stage battle \d+: level \d+, result \w+, kills \d+, target \d+, gunmen killed \d+, )"
                           R"(people healed \d+, grenades thrown \d+, score )");
  // The search is content with one battle line in this form; the two checks above already require
  // the first two battles.
  EXPECT_TRUE(std::regex_search(run.output, figures)) << run.output;
  EXPECT_NE(run.output.find("stage flow: Points "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  // Winning level 1 opens level 2, and winning level 2 opens level 3. The bot may win more within
  // the 150 s, hence at least 3.
  EXPECT_GE(storedInt(dir / "prefs.db", "unloackedLevelsStage01"), 3);
  EXPECT_GT(storedInt(dir / "prefs.db", "Points"), 0);
  EXPECT_GT(storedInt(dir / "prefs.db", "HighScore"), 0);
  EXPECT_EQ(storedInt(dir / "prefs.db", "unloackedLevelsStage02"), 1) << "stages never open one another";
  fs::remove_all(dir);
}

namespace {

// A copy of the game running in the background until it is stopped.
class BackgroundGame {
 public:
  // Started directly and not through a shell, so that pid_ is the game's own process id, which the
  // lock file and the signals depend on. With no frame or time limit given, the copy keeps running
  // until it is signalled.
  explicit BackgroundGame(const fs::path& dataDir) {
    const std::string exe = GRIMFIELD_EXE, dir = dataDir.string();
    // The list borrows its texts from exe and dir, which must live until the spawn is done, and it
    // has to end with a null pointer.
    std::vector<const char*> argv = {exe.c_str(), "--headless", "--scene", "Splash", "--seed", "1",
                                     "--data-dir", dir.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Descriptors 1 and 2 are standard output and standard error; silencing them keeps this copy's
    // lines out of the test's own output.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    // After a failed spawn pid_ is -1, which makes holdsTheLock return false and stop do nothing.
    if (posix_spawn(&pid_, exe.c_str(), &quiet, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
  }
  // Covers a test that returns early on a failed assertion. After an explicit stop it does
  // nothing, because pid_ is then -1.
  ~BackgroundGame() { stop(SIGKILL); }
  // Two objects with one process id would both signal it and wait for it.
  BackgroundGame(const BackgroundGame&) = delete;
  BackgroundGame& operator=(const BackgroundGame&) = delete;

  pid_t pid() const { return pid_; }

  // Waits until this copy has written its process id into the lock file;
  // false if it ended first or never did so within a minute.
  bool holdsTheLock(const fs::path& dataDir) const {
    // The whole file must equal this text, so an id left by an earlier copy, or one only partly
    // written, does not count.
    const std::string expected = std::to_string(pid_) + "\n";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // With WNOHANG, waitpid returns 0 while the child still runs, so a copy that ends early stops
    // the wait at once and not after the full minute.
    while (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < giveUp) {
      std::ifstream in(dataDir / "grimfield.lock");
      if (std::string(std::istreambuf_iterator<char>(in), {}) == expected) return true;
      ::usleep(10'000);
    }
    return false;
  }

  // The exit status after `signal`, -1 if it did not exit by itself.
  int stop(int signal) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    // The wait blocks until the process is gone, so whatever the caller starts next cannot overlap
    // with it.
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    // Forgotten once reaped, because the system may give the same id to another process.
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace

// Both passes use one directory, so the second begins with what the first left there. A killed
// copy gets no chance to tidy up, so the last run of that pass shows that a leftover lock file
// does not keep the next copy out.
TEST(Executable, ASecondCopyOnTheSameDataDirIsRefusedUntilTheFirstEndsEvenByAKill) {
  const fs::path dir = freshDir("two-copies");
  for (int stopSignal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(stopSignal == SIGTERM ? "first copy stopped" : "first copy killed");
    BackgroundGame first(dir);
    ASSERT_TRUE(first.holdsTheLock(dir));
    // The lock comes before the log: on a slow machine the log may not be there yet.
    const fs::path firstLog = dir / "grimfield.log";
    // A log that does not exist yet counts as size 0, which keeps the later comparison valid.
    auto logSize = [&] { return fs::exists(firstLog) ? fs::file_size(firstLog) : std::uintmax_t{0}; };
    const std::uintmax_t firstLogSize = logSize();

    const RunResult second = runGrimfield("--headless --frames 3 --data-dir " + dir.string());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("another copy of the game (process " + std::to_string(first.pid()) +
                                 ") is already using the data directory " + dir.string()),
              std::string::npos)
        << second.output;
    // The first copy is still running and may add lines, so the size may grow. A smaller size
    // would mean that the log had been moved or started afresh.
    EXPECT_GE(logSize(), firstLogSize) << "the refused copy moved the first copy's log";
    EXPECT_EQ(second.output.find("scene \""), std::string::npos) << "the refused copy ran: " << second.output;

    // stop returns only when the first copy has ended, so the next run does not race with it.
    first.stop(stopSignal);
    const RunResult next = runGrimfield("--headless --frames 3 --data-dir " + dir.string());
    EXPECT_EQ(next.status, 0) << next.output;
  }
  fs::remove_all(dir);
}

TEST(Executable, AWinSavedWhileAnotherProgramHoldsTheStoreReachesTheFileOnceTheHoldEnds) {
  const fs::path dir = freshDir("held-store");
  // This short run creates the store, so that there is a file to hold before the battle starts.
  ASSERT_EQ(runGrimfield("--headless --frames 3 --data-dir " + dir.string()).status, 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. Until
  // the rollback the game cannot commit its changes to the file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const std::string command = std::string(GRIMFIELD_EXE) + " --headless --scene GamePlay --level 1 --seed 7 --seconds 120 --autoplay" +
                              " --data-dir " + dir.string() + " 2>&1";
  // The output has to be read while the game is still running, because the hold must end after the
  // battle but before the game exits.
  FILE* game = popen(command.c_str(), "r");
  ASSERT_NE(game, nullptr);
  std::string output;
  char line[4096];
  while (fgets(line, sizeof line, game)) {
    output += line;
    if (std::string_view(line).find("battle over") == std::string_view::npos) continue;
    // The game is closing now, and holds its last changes.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    break;
  }
  // Nothing was written in this transaction, so rolling it back only gives up the lock. The rest
  // of the output is then read to its end, so the game cannot stall on a full pipe before pclose
  // collects its status.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  while (fgets(line, sizeof line, game)) output += line;
  // pclose returns a raw wait status, which has to be unpacked before it can be compared with 0.
  const int raw = pclose(game);

  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
  EXPECT_NE(output.find("battle over: result won"), std::string::npos) << output;
  EXPECT_EQ(output.find("never saved"), std::string::npos) << output;
  // The message check alone would not show that the win arrived, so the reward is read from the
  // file itself.
  EXPECT_EQ(storedInt(dir / "prefs.db", "Gold"), 45) << output;
  fs::remove_all(dir);
}

// No --scene is given, so the run starts at the Splash and the bot has to find its own way through
// the menus.
TEST(Executable, AutoplayFromTheSplashWinsALevelThroughTheMenusAndComesBackToTheMainMenu) {
  const fs::path dir = freshDir("menus");
  const RunResult run = runGrimfield("--headless --autoplay --seed 7 --seconds 40 --data-dir " + dir.string());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::size_t splash = run.output.find("scene \"Splash\" loaded");
  const std::size_t menu = run.output.find("scene \"Main_MenuS\" loaded");
  const std::size_t battle = run.output.find("scene \"GamePlay\" loaded");
  const std::size_t won = run.output.find("battle over: result won");
  // Searching from the win onward skips the main menu's first loading. If the win is missing the
  // search starts at npos and finds nothing, so the assertion below covers both lines.
  const std::size_t home = run.output.find("scene \"Main_MenuS\" loaded", won);
  ASSERT_NE(home, std::string::npos) << run.output;
  // A line that was not found gives npos, the largest value, so it breaks the chain of comparisons
  // as a wrong order would.
  EXPECT_TRUE(splash < menu && menu < battle && battle < won) << run.output;
  EXPECT_NE(run.output.find("menus: Gold 45, open levels 2 1 1 1 1"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  // The 2 that leads the printed open levels must also have reached the store.
  EXPECT_EQ(storedInt(dir / "prefs.db", "Mission1Levels"), 2);
  fs::remove_all(dir);
}
