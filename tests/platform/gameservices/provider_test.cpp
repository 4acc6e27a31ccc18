// The local game-services provider: sign-in after its delay, reports kept
// in its file across runs, reports while signed out, a damaged file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/gameservices/gameservices.h"

namespace {

namespace gs = engine::gameservices;
namespace fs = std::filesystem;

// Collects answers in the order they arrive, so a test can check both their number and their
// results.
struct Outcomes {
  std::vector<bool> seen;
  gs::Done record() {
    // The callback keeps a pointer to this object, which must stay where it is until the answer
    // has come.
    return [this](bool ok) { seen.push_back(ok); };
  }
};

fs::path freshFile(const char* name) {
  // The test's name and the process id keep tests and parallel runs out of each other's folder.
  // What an earlier process with the same id left behind is cleared first.
  const fs::path dir = fs::temp_directory_path() / ("grimfield-gs-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir / "gameservices.db";
}

TEST(GameServicesProvider, SignsInAfterItsDelayAndReportsMadeMeanwhileWaitForIt) {
  auto p = gs::Provider::inMemory();
  p->configure({.signInSeconds = 1.0});
  Outcomes o;
  p->authenticate(o.record());
  p->reportProgress("a1", 100, o.record());
  // update() takes a point in time, not a step. The one-second delay runs from this first update
  // at 10, so 10.5 is too early and 11 is enough.
  p->update(10.0);
  EXPECT_FALSE(p->isSignedIn());
  EXPECT_TRUE(o.seen.empty()) << "no answer inside the call or before the delay";
  p->update(10.5);
  EXPECT_TRUE(o.seen.empty());
  p->update(11.0);
  EXPECT_TRUE(p->isSignedIn());
  // One more update gives the waiting report its turn, as its answer may come after the one for
  // the sign-in.
  p->update(11.02);
  EXPECT_EQ(o.seen, (std::vector<bool>{true, true}));
  EXPECT_DOUBLE_EQ(p->progressOf("a1"), 100);
}

TEST(GameServicesProvider, ASignInThatFailsAndNoSignInAtAllRefuseReports) {
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "failed sign-in" : "never signed in");
    auto p = gs::Provider::inMemory();
    p->configure({.signInSeconds = 0, .signInFails = true});
    Outcomes o;
    if (asked) p->authenticate(o.record());
    p->reportScore(500, "board", o.record());
    p->update(1);
    p->update(2);
    EXPECT_FALSE(p->isSignedIn());
    // With a failed sign-in both the sign-in and the score are answered false. Without one, only
    // the score has an answer to give.
    EXPECT_EQ(o.seen, asked ? (std::vector<bool>{false, false}) : (std::vector<bool>{false}));
    EXPECT_TRUE(p->topScores("board", 5).empty());
  }
}

TEST(GameServicesProvider, ReportsAreKeptInItsFileAcrossRunsWithProgressNeverGoingDown) {
  const fs::path file = freshFile("runs");
  {
    auto p = gs::Provider::openFile(file);
    p->configure({.signInSeconds = 0});
    // An empty callback is allowed for callers who do not want the answer. With no delay, the
    // update that follows completes the sign-in before the reports are made.
    p->authenticate({});
    p->update(0);
    for (long long score : {300, 900, 600}) p->reportScore(score, "menus", {});
    p->reportProgress("a1", 100, {});
    // A lower report after 100 must not win, so 100 is what the next run reads.
    p->reportProgress("a1", 40, {});
    p->update(0.1);
  }
  // The block above has destroyed the first provider, so this one can know the reports only from
  // the file.
  auto again = gs::Provider::openFile(file);
  EXPECT_EQ(again->topScores("menus", 2), (std::vector<long long>{900, 600}));
  EXPECT_TRUE(again->topScores("stages", 2).empty());
  EXPECT_DOUBLE_EQ(again->progressOf("a1"), 100);
  EXPECT_DOUBLE_EQ(again->progressOf("never"), 0);
  fs::remove_all(file.parent_path());
}

TEST(GameServicesProvider, ADamagedFileIsKeptAsideAndAFreshOneUsed) {
  const fs::path file = freshFile("damaged");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // provider opens the file.
  std::ofstream(file) << "this is no database, but somebody's data all the same";
  auto p = gs::Provider::openFile(file);
  ASSERT_TRUE(p);
  p->configure({.signInSeconds = 0});
  p->authenticate({});
  p->update(0);
  p->reportScore(42, "menus", {});
  EXPECT_EQ(p->topScores("menus", 1), (std::vector<long long>{42}));
  // Each name with the set-aside prefix adds one. Exactly one means the old data was kept, and
  // kept once.
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    kept += entry.path().filename().string().starts_with("gameservices.db.damaged-");
  EXPECT_EQ(kept, 1);
  fs::remove_all(file.parent_path());
}

}  // namespace
