// Battles recorded by the real executable and played back by it: the same
// summary line in both flows, the player's folder untouched by the replay,
// and a bad file refused with status 1 and a message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "support/run_executable.h"

namespace fs = std::filesystem;

namespace {

// Starts the game as a separate process, picks the summary lines out of its output and the replay
// files out of its data folder, and compares a recorded run with its replay. The two are matched
// by position: the line at an index belongs to the file at the same index, which needs the lines
// in printed order and the files sorted. The second half records one short battle for the whole
// suite, damages copies of it and expects the executable to refuse them.
std::vector<std::string> summaryLines(const std::string& output) {
  std::vector<std::string> lines;
  // The match begins at the words themselves and stops before the line break, so anything printed
  // ahead of them on the line does not count in the comparison.
  const std::regex line(R"(battle over: [^\n]*)");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    lines.push_back(it->str());
  return lines;
}

std::vector<fs::path> replaysIn(const fs::path& dataDir) {
  std::vector<fs::path> files;
  if (fs::exists(dataDir / "replays"))
    for (const auto& entry : fs::directory_iterator(dataDir / "replays")) files.push_back(entry.path());
  // A directory is listed in no particular order. The battle numbers in the names are padded with
  // zeros, so sorting by path gives the order in which the battles were played.
  std::sort(files.begin(), files.end());
  return files;
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file under `dir` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // Keyed by path with the bytes as value, so one comparison of two maps shows a file that was
  // added, removed or changed.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().string()] = contents(entry.path());
  return files;
}

// A store file holding what `sql` puts into the game's table.
void writeStore(const fs::path& dataDir, const char* sql) {
  fs::create_directories(dataDir);
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this function, not the test that called it.
  ASSERT_EQ(sqlite3_open((dataDir / "prefs.db").c_str(), &db), SQLITE_OK);
  const std::string all = std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);") + sql;
  EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

}  // namespace

TEST(Replay, ABattleOfEitherFlowPlaysBackToItsSummaryLineAndLeavesThePlayersFolderAlone) {
  struct Case {
    const char* flow;
    const char* args;
    const char* stored = "";  // the player's store before the run
  } cases[] = {
      {"a level-1 battle from the command line", "--scene GamePlay --level 1 --seed 7 --seconds 120 --autoplay"},
      {"the second battle of the screen-stack menus", "--seed 7 --seconds 62 --autoplay"},
      {"the second battle of the stage flow", "--scene Menu --seed 7 --seconds 70 --autoplay"},
      // Options the battle plays differently with: the replay plays with them too.
      {"a battle with auto-fire, aim assist and inverted look", "--scene GamePlay --level 1 --seed 7 --seconds 120 --autoplay",
       "INSERT INTO prefs VALUES ('AutoFire', 0, 1), ('AimAssist', 0, 1), ('InvertLook', 0, 1), ('Gold', 0, 500);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flow);
    const fs::path dir = freshDir("replay-flows");
    // Cases without a stored text have "", whose first character is the terminator, so the game
    // starts with no store file at all.
    if (*c.stored) writeStore(dir, c.stored);
    const RunResult played = runGrimfield(std::string("--headless ") + c.args + " --data-dir " + dir.string());
    ASSERT_EQ(played.status, 0) << played.output;
    const std::vector<std::string> lines = summaryLines(played.output);
    const std::vector<fs::path> files = replaysIn(dir);
    ASSERT_GE(lines.size(), 1u) << played.output;
    // The command line cases print one summary and use battle 0. The menu flows go on to another
    // battle, and there index 1 is taken, a battle that began with whatever the first one left
    // behind.
    const std::size_t battle = lines.size() == 1 ? 0 : 1;
    ASSERT_GT(files.size(), battle);
    // Taken after the recording run has ended, so any difference later comes from the replay.
    const auto before = snapshot(dir);

    // No scene, level, seed or data folder is passed: what the battle needs has to come from the
    // replay file.
    const RunResult replayed = runGrimfield("--headless --replay " + files[battle].string());
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(summaryLines(replayed.output), std::vector<std::string>{lines[battle]}) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: the battle ended as recorded"), std::string::npos) << replayed.output;
    EXPECT_EQ(snapshot(dir), before) << "a replay plays against a scratch store: the player's folder is as it was";
    fs::remove_all(dir);
  }
}

class BadReplay : public ::testing::Test {
 protected:
  // Runs the game once for all tests of the suite, as starting it is slow. The exit status is not
  // looked at here; if no file was left, the text stays empty and the test's first assertion
  // reports it.
  static void SetUpTestSuite() {
    recorded = new std::string;
    const fs::path dir = freshDir("replay-recorded");
    runGrimfield("--headless --scene GamePlay --level 1 --seed 7 --frames 120 --data-dir " + dir.string());
    if (const auto files = replaysIn(dir); !files.empty()) *recorded = contents(files.front());
    fs::remove_all(dir);
  }
  static void TearDownTestSuite() { delete recorded; }
  BadReplay() { fs::create_directories(dir); }
  ~BadReplay() override { fs::remove_all(dir); }

  static std::string* recorded;  // a short battle's file, as the game wrote it
  fs::path dir = freshDir("replay-bad");
};
std::string* BadReplay::recorded = nullptr;

TEST_F(BadReplay, IsRefusedWithStatusOneAndAMessageThatSaysWhy) {
  ASSERT_FALSE(recorded->empty()) << "the battle left no replay";
  std::string otherVersion = *recorded;
  // The check sum is left stale here as well, yet the message expected below is about the version,
  // so the version must be judged before the sum. The 11 and the 9 further down are the lengths of
  // the texts being replaced.
  otherVersion.replace(otherVersion.find("\"version\":1"), 11, "\"version\":2");
  std::string changed = *recorded;
  changed.replace(changed.find("\"level\":1"), 9, "\"level\":3");
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"cut short", recorded->substr(0, recorded->size() / 3), "line 1"},
      {"a changed value", changed, "/check: the check sum does not match: the file is damaged"},
      {"another version", otherVersion, "/version: a replay of version 2; this game plays version 1 only"},
      {"not JSON at all", "\x89PNG\r\n", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "bug-report.replay";
    std::ofstream(file, std::ios::binary) << c.text;
    const RunResult run = runGrimfield("--headless --replay " + file.string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot play the replay: " + file.string() + ": "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    // A refused file must be noticed before any scene is loaded, so the output may not mention
    // one.
    EXPECT_EQ(run.output.find("scene \""), std::string::npos) << "nothing of the game starts: " << run.output;
  }
  // This file is never written: a path that cannot be opened gets the same status, with a message
  // of its own.
  const RunResult missing = runGrimfield("--headless --replay " + (dir / "nowhere.replay").string());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("nowhere.replay: cannot be read"), std::string::npos) << missing.output;
}
