// A writer killed at random moments must leave a sound file that holds its
// last reported commit whole: progress survives a crash, and a commit is
// never half written.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <thread>

#include "platform/store/prefs.h"
#include "platform/store/store_test_support.h"

namespace engine::storetest {
namespace {

constexpr int kKills = 200;
// A writer is killed once it has reported this many commits (drawn at
// random from 0 up), a few microseconds later, in the middle of whatever it
// is doing then. Counting commits, not sleeping, makes every round mean the
// same on a busy machine.
constexpr int kMaxCommitsBeforeKill = 20;
constexpr int kMaxKillDelayUs = 300;
constexpr int kKeysPerType = 3;
constexpr long kNoCommit = -1;        // the file holds no commit yet
constexpr long kInconsistent = -2;    // a key does not decode to its commit's counter
constexpr std::int32_t kMaxCommitsPerWriter = 1'000'000;  // a writer that is never killed stops

std::string keyName(const char* type, int index) { return std::string(type) + std::to_string(index); }

// Every value is derived from the counter of the commit that wrote it.
void writeCommit(PrefStore& store, std::int32_t counter) {
  for (int j = 0; j < kKeysPerType; ++j) {
    store.setInt(keyName("int", j), counter * 10 + j);
    store.setFloat(keyName("float", j), static_cast<float>(counter) + 0.25f * j);
    store.setString(keyName("string", j), "commit " + std::to_string(counter) + " key " + std::to_string(j));
  }
}

// The counter each key was written with, kNoCommit for an absent key.
std::vector<long> countersOfKeys(const PrefStore& store) {
  std::vector<long> counters;
  for (int j = 0; j < kKeysPerType; ++j) {
    const std::int32_t number = store.getInt(keyName("int", j), -1);
    counters.push_back(number < 0 ? kNoCommit : (number % 10 == j ? number / 10 : kInconsistent));

    const float real = store.getFloat(keyName("float", j), -1.0f) - 0.25f * j;
    counters.push_back(real < 0 ? kNoCommit : (real == std::floor(real) ? static_cast<long>(real) : kInconsistent));

    const std::string text = store.getString(keyName("string", j), "");
    long counter = kNoCommit;
    int index = -1;
    if (!text.empty() && (std::sscanf(text.c_str(), "commit %ld key %d", &counter, &index) != 2 || index != j)) {
      counter = kInconsistent;
    }
    counters.push_back(counter);
  }
  return counters;
}

// Commits forever, reporting each committed counter on `reportFd`, until killed.
[[noreturn]] void runWriter(const fs::path& file, std::int32_t firstCounter, int reportFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  auto store = openPrefStore(file);
  if (store->path().empty()) _exit(2);
  for (std::int32_t counter = firstCounter; counter < firstCounter + kMaxCommitsPerWriter; ++counter) {
    writeCommit(*store, counter);
    if (!store->commit()) _exit(3);
    if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
  }
  _exit(0);
}

// Reads reports until `count` more have come or the writer has closed its
// end; returns how many came. `last` follows the latest report.
int readReports(int fd, int count, long& last) {
  int got = 0;
  std::int32_t counter;
  while (got < count && read(fd, &counter, sizeof counter) == sizeof counter) {
    last = counter;
    ++got;
  }
  return got;
}

// Whatever the writer reported before it died.
void drainReports(int fd, long& last) { readReports(fd, std::numeric_limits<int>::max(), last); }

using CrashTest = StoreTest;

TEST_F(CrashTest, AKilledWriterLeavesASoundFileWithItsLastCommitWhole) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> commitsBeforeKill(0, kMaxCommitsBeforeKill);
  std::uniform_int_distribution<int> killDelayUs(0, kMaxKillDelayUs);
  long inFile = kNoCommit;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(pipeFds[0]);
      runWriter(file(), static_cast<std::int32_t>(inFile + 1), pipeFds[1]);
    }
    close(pipeFds[1]);
    long reported = kNoCommit;
    const int wanted = commitsBeforeKill(random);
    const int got = readReports(pipeFds[0], wanted, reported);
    std::this_thread::sleep_for(std::chrono::microseconds(killDelayUs(random)));
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with code " << WEXITSTATUS(status);
    ASSERT_EQ(got, wanted) << "the writer died before it reported " << wanted << " commits";
    drainReports(pipeFds[0], reported);
    close(pipeFds[0]);

    ASSERT_EQ(RawDb(file()).integrityCheck(), "ok");
    auto store = openPrefStore(file());
    ASSERT_EQ(store->path(), file());
    const std::vector<long> counters = countersOfKeys(*store);
    const long counter = counters.front();
    for (long other : counters) ASSERT_EQ(other, counter) << "keys of one commit disagree";
    ASSERT_GE(counter, reported) << "a reported commit was lost";
    ASSERT_GE(counter, inFile) << "the file went back to an older commit";
    inFile = counter;
  }
  EXPECT_TRUE(movedAside(file()).empty());
  RecordProperty("last_counter", static_cast<int>(inFile));
}

}  // namespace
}  // namespace engine::storetest
