// The replay folder keeps the newest 20 battles and numbers each new one
// above the highest there; files of other names are the player's own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/replay_folder.h"

namespace fs = std::filesystem;

namespace {

// Fills a scratch folder with one-byte files and checks the names that app::nextReplayFile picks
// and the files that app::keepNewestReplays leaves. Only names matter here, so the contents are a
// dummy. The fixed time in `when` makes the whole name predictable: 2026-12-25 05:46:00 becomes
// 20261225-054600.
class ReplayFolder : public ::testing::Test {
 protected:
  ReplayFolder() { fs::create_directories(dir); }
  ~ReplayFolder() override { fs::remove_all(dir); }
  void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.insert(entry.path().filename().string());
    return found;
  }
  fs::path dir = fs::temp_directory_path() / ("grimfield-replay-folder-" + std::to_string(::getpid()));
  engine::DateTime when{2026, 12, 25, 5, 46, 0};
};

}  // namespace

TEST_F(ReplayFolder, TheNextBattleIsNumberedAboveTheHighestThere) {
  EXPECT_EQ(app::nextReplayFile(dir, when).filename(), "battle-000001-20261225-054600.replay");
  touch("battle-000009-20261224-230000.replay");
  touch("battle-000010-20261201-120000.replay");
  // Has the highest number of all but is no .replay file, so the next battle is still 10 + 1 = 11.
  touch("battle-999999-notes.txt");
  EXPECT_EQ(app::nextReplayFile(dir, when).filename(), "battle-000011-20261225-054600.replay");
  // A folder that does not exist counts as an empty one.
  EXPECT_EQ(app::nextReplayFile(dir / "not-made-yet", when).filename(), "battle-000001-20261225-054600.replay");
}

TEST_F(ReplayFolder, OnlyTheTwentyNewestBattlesStayAndOtherFilesAreLeftAlone) {
  // Each name is touched before the next is asked for, so the numbers run from 1 to 25.
  for (int i = 0; i < 25; ++i) touch(app::nextReplayFile(dir, when).filename().string());
  // Past six digits the number still counts as the newest.
  touch("battle-1000000-20261225-054600.replay");
  touch("my-bug-report.replay");
  touch("battle-000001-20261225-054600.replay.part");
  app::keepNewestReplays(dir);
  std::set<std::string> expected{"my-bug-report.replay", "battle-000001-20261225-054600.replay.part",
                                 "battle-1000000-20261225-054600.replay"};
  // There are 26 battles in the folder: 1 to 25 and 1000000. Keeping 20 leaves 1000000 and the 19
  // from 7 to 25, so 1 to 6 go.
  for (int n = 7; n <= 25; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "battle-%06d-20261225-054600.replay", n);
    expected.insert(name);
  }
  EXPECT_EQ(names(), expected);
}
