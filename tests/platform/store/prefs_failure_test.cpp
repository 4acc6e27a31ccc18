// Damaged files, unusable locations and failed commits: the game keeps
// running, the old bytes are kept, and the log says what happened.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "platform/store/prefs.h"
#include "platform/store/store_test_support.h"

namespace engine::storetest {
namespace {

// Puts a preference store in front of damaged files, places it cannot write and commits that fail,
// then checks what is kept, what is logged and what a later open reads back. Three tables of cases
// drive the parameterised tests: each entry makes the trouble, and the test body stays the same
// for all of them. Obstacles cause trouble for as long as they exist, so the blocks that hold them
// decide when saving can work again. Dropping a store also saves its pending changes, which is why
// many tests never call commit before they reopen the file. Random bytes come from fixed seeds, so
// each run sees the same damage.
std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Each file gets its own seed and size, so companions that were swapped or cut short during the
// move would show up in the byte comparison.
void writeGarbageWithCompanions(const fs::path& file) {
  writeBytes(file, randomBytes(4096, 1));
  writeBytes(fs::path(file.string() + "-wal"), randomBytes(1000, 2));
  writeBytes(fs::path(file.string() + "-shm"), randomBytes(500, 3));
}

// A sound store of many pages, cut in half.
void writeTruncatedDatabase(const fs::path& file) {
  {
    // The store has to be closed before the file is cut: closing writes the 400 values, about
    // 120,000 characters, and removes the log. With a log left over, the cut file might not be the
    // whole database.
    auto store = openPrefStore(file);
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
  }
  ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "closing should have folded the log into the file";
  fs::resize_file(file, fs::file_size(file) / 2);
}

// Goes round the store, so a table can have a shape the store would not create. The connection is
// a temporary and closes at the end of the statement.
void writeDatabase(const fs::path& file, const std::string& sql) { RawDb(file).exec(sql); }

struct DamageCase {
  const char* name;
  // Puts the damaged file, and any companions, at the given path before the store is opened there.
  std::function<void(const fs::path&)> make;
  const char* reason;  // part of the logged reason
};

const DamageCase kDamageCases[] = {
    {"GarbageBytesWithLogFiles", writeGarbageWithCompanions, "not a database"},
    {"TruncatedDatabase", writeTruncatedDatabase, ""},
    {"ForeignColumns",
     [](const fs::path& file) {
       writeDatabase(file, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('Gold', x'01');");
     },
     "columns"},
    {"OurColumnsWithoutPrimaryKey",
     [](const fs::path& file) {
       writeDatabase(file, "CREATE TABLE prefs(key TEXT, type INTEGER, value); INSERT INTO prefs VALUES('Gold', 0, 5);");
     },
     "primary key"},
    {"KeyIndexOutOfStepWithItsRows",  // the rows are sound, but the index of their keys misses one
     [](const fs::path& file) { fs::copy_file(fs::path(GRIMFIELD_TEST_DATA) / "store/index_out_of_step.db", file); },
     "missing from index"},
    {"AnotherProgramsTables",
     [](const fs::path& file) {
       writeDatabase(file, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('Gold', 5);");
     },
     "foreign tables"},
};

// The bytes of the file and of whichever companions exist, by suffix.
std::map<std::string, std::string> snapshot(const fs::path& file) {
  std::map<std::string, std::string> bytes;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path path = file.string() + suffix;
    if (fs::exists(path)) bytes[suffix] = readBytes(path);
  }
  return bytes;
}

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

// Case names become part of the test names, so they must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedFileTest, IsMovedAsideIntactAndTheStoreStartsEmptyInItsPlace) {
  // A failed ASSERT inside a maker only leaves that maker. This wrapper ends the test as well, so
  // it never runs on a file that was not damaged as planned.
  ASSERT_NO_FATAL_FAILURE(GetParam().make(file()));
  // Must come before the store is opened, since opening moves these files away.
  const std::map<std::string, std::string> original = snapshot(file());
  log::clearCaptured();

  auto store = openPrefStore(file());
  EXPECT_EQ(store->path(), file()) << "fell back to memory instead of starting a new file";
  // Gold and key0 are keys that some of the damaged files hold, so finding one would mean old
  // content leaked into the new store.
  EXPECT_FALSE(store->hasKey("Gold"));
  EXPECT_FALSE(store->hasKey("key0"));

  const std::vector<fs::path> moved = movedAside(file());
  // A file moved together with its companions counts as one entry here.
  ASSERT_EQ(moved.size(), 1u);
  for (const auto& [suffix, bytes] : original) {
    // Companions keep their suffix after the new name, so log and database still belong together.
    // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of a failure message.
    EXPECT_TRUE(readBytes(moved.front().string() + suffix) == bytes) << "\"" << suffix << "\" changed when moved";
  }
  const std::string& lines = log::captured();
  EXPECT_NE(lines.find("[error]"), std::string::npos) << lines;
  EXPECT_NE(lines.find(file().string()), std::string::npos) << lines;
  EXPECT_NE(lines.find(GetParam().reason), std::string::npos) << lines;

  store->setInt("Gold", 9);
  // Closes the store first, so the next line reads Gold from the file and not from this store's
  // memory.
  store.reset();
  EXPECT_EQ(openPrefStore(file())->getInt("Gold", 0), 9);
  EXPECT_EQ(movedAside(file()).size(), 1u) << "the new file was taken for damaged";
}

using StoreFailureTest = StoreTest;

TEST_F(StoreFailureTest, ASecondDamagedFileNeverOverwritesTheFirst) {
  const std::string first = randomBytes(3000, 10);
  const std::string second = randomBytes(3000, 11);
  writeBytes(file(), first);
  // The returned store is dropped at once, which frees the path for the second damaged file.
  openPrefStore(file());
  writeBytes(file(), second);
  openPrefStore(file());
  std::vector<std::string> kept;
  for (const fs::path& path : movedAside(file())) kept.push_back(readBytes(path));
  // Sorted because the order in which the moved files are listed says nothing about which was
  // damaged first.
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected = {first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(kept == expected) << kept.size() << " files moved aside";
}

TEST_F(StoreFailureTest, UnreadableRowsAreSkippedWithAWarningAndTheRestLoads) {
  // Creates the table and closes the store again, so the raw connection below can add rows to it.
  openPrefStore(file())->setInt("Gold", 5);
  // Each key names what is wrong with its row. The value 4294967296 is 2 to the power of 32, one
  // past what 32 bits can hold.
  const std::vector<std::string> badKeys = {"unknown type", "int out of range", "int as text", "float as text"};
  RawDb(file()).exec(
      "INSERT INTO prefs VALUES ('unknown type', 9, 1), ('int out of range', 0, 4294967296),"
      " ('int as text', 0, 'seven'), ('float as text', 1, 'half')");
  log::clearCaptured();

  auto store = openPrefStore(file());
  ASSERT_EQ(store->path(), file());
  EXPECT_EQ(store->getInt("Gold", 0), 5);
  for (const std::string& key : badKeys) {
    EXPECT_FALSE(store->hasKey(key)) << key;
    const std::string warning = "[warning] preference file \"" + file().string() +
                                "\": ignoring unreadable value of \"" + key + "\"";
    EXPECT_NE(log::captured().find(warning), std::string::npos) << log::captured();
  }
  EXPECT_TRUE(movedAside(file()).empty()) << "one bad row does not make the file damaged";

  // Writing to the key of a skipped row must replace that row, even though the store never loaded
  // it.
  store->setInt("unknown type", 3);
  store.reset();
  EXPECT_EQ(openPrefStore(file())->getInt("unknown type", 0), 3);
}

// A place where the file cannot be created at first. Both functions get the same directory, and
// mend must undo exactly what make did there.
struct UnusableCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;  // returns the store's file
  std::function<void(const fs::path& dir)> mend;      // makes the place usable again
  bool needsPermissions;                               // root writes anywhere
};

const UnusableCase kUnusableCases[] = {
    {"ParentIsARegularFile",
     [](const fs::path& dir) {
       writeBytes(dir / "plain", "x");
       return dir / "plain" / "prefs.db";
     },
     [](const fs::path& dir) { fs::remove(dir / "plain"); },
     false},
    {"PathIsADirectory",
     [](const fs::path& dir) {
       fs::create_directory(dir / "prefs.db");
       return dir / "prefs.db";
     },
     [](const fs::path& dir) { fs::remove(dir / "prefs.db"); },
     false},
    {"DirectoryWithoutWritePermission",
     [](const fs::path& dir) {
       fs::create_directory(dir / "locked");
       // Read and execute without write: names inside can be looked up, but no file can be
       // created.
       fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
       return dir / "locked" / "prefs.db";
     },
     [](const fs::path& dir) { fs::permissions(dir / "locked", fs::perms::owner_all); },
     true},
};

void PrintTo(const UnusableCase& place, std::ostream* out) { *out << place.name; }

class UnusableLocationTest : public StoreTest, public ::testing::WithParamInterface<UnusableCase> {};

INSTANTIATE_TEST_SUITE_P(Locations, UnusableLocationTest, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnusableLocationTest, KeepsTheChangesInMemoryAndSavesThemOnceThePlaceCanBeWritten) {
  // Skips before make runs, so a skipped case leaves no locked directory behind.
  if (GetParam().needsPermissions && geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const fs::path target = GetParam().make(dir());
  log::clearCaptured();

  auto store = openPrefStore(target);
  EXPECT_FALSE(store->isSaving());
  store->setInt("Gold", 3);
  EXPECT_EQ(store->getInt("Gold", 0), 3);
  EXPECT_FALSE(store->commit());
  // The second attempt shows that a failed commit neither drops the changes nor counts as a save.
  EXPECT_FALSE(store->commit());
  EXPECT_FALSE(store->isSaving());

  const std::string& lines = log::captured();
  EXPECT_NE(lines.find("[error]"), std::string::npos) << lines;
  EXPECT_NE(lines.find(target.string()), std::string::npos) << lines;
  EXPECT_EQ(lines.find("damaged"), std::string::npos) << "an unusable place is not a damaged file: " << lines;
  EXPECT_TRUE(filesContaining(dir(), ".damaged-").empty());

  GetParam().mend(dir());
  store->setInt("Gems", 2);
  // No new store is opened here: this commit has to get the file going by itself and write Gold
  // from before the mend along with Gems.
  EXPECT_TRUE(store->commit());
  EXPECT_TRUE(store->isSaving());
  store.reset();
  auto reopened = openPrefStore(target);
  EXPECT_EQ(reopened->getInt("Gold", 0), 3);
  EXPECT_EQ(reopened->getInt("Gems", 0), 2);
}

// Files this process writes may not grow past `bytes`; a write beyond fails
// as on a full disk.
class FileSizeLimit {
 public:
  // Going past the limit raises SIGXFSZ, which ends the process by default. Ignoring the signal
  // first makes the write return an error instead. Only the soft limit is lowered, so the
  // destructor may raise it again without special rights.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler, so no write can hit the lowered limit while
    // the signal is deadly again.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  // The limit belongs to the whole process, so a copy going out of scope would lift it while the
  // first object still relies on it.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

// Something that makes commits fail while it exists.
class Obstacle {
 public:
  // Cases hand obstacles out as pointers to this base, and each obstacle is lifted by its
  // destruction, so the destructor must be virtual.
  virtual ~Obstacle() = default;
};

class DiskFull final : public Obstacle {
 public:
  explicit DiskFull(rlim_t bytes) : limit_(bytes) {}

 private:
  FileSizeLimit limit_;
};

// The store's directory is read-only (for anyone but root).
class ReadOnlyDirectory final : public Obstacle {
 public:
  // SQLite keeps its log files beside the database, so taking write permission from the directory
  // gets in the way even if the file itself is writable.
  explicit ReadOnlyDirectory(const fs::path& dir) : dir_(dir) {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  ~ReadOnlyDirectory() override { fs::permissions(dir_, fs::perms::owner_all); }

 private:
  fs::path dir_;
};

struct StartObstacleCase {
  const char* name;
  std::function<std::unique_ptr<Obstacle>(const fs::path& file)> make;
  bool needsPermissions;
};

// The 4096 bytes are fewer than the test's 20000 characters of padding, so the file is already
// larger than the limit when the store opens it.
const StartObstacleCase kStartObstacleCases[] = {
    {"DiskFull", [](const fs::path&) { return std::make_unique<DiskFull>(4096); }, false},
    {"ReadOnlyDirectory", [](const fs::path& file) { return std::make_unique<ReadOnlyDirectory>(file.parent_path()); },
     true},
};

void PrintTo(const StartObstacleCase& obstacle, std::ostream* out) { *out << obstacle.name; }

class UnwritableAtStartTest : public StoreTest, public ::testing::WithParamInterface<StartObstacleCase> {};

INSTANTIATE_TEST_SUITE_P(Obstacles, UnwritableAtStartTest, ::testing::ValuesIn(kStartObstacleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(UnwritableAtStartTest, TheRunPlaysFromTheFileAndWritesItOnceItCan) {
  if (GetParam().needsPermissions && geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  {
    auto first = openPrefStore(file());
    first->setInt("Gold", 500);
    first->setString("padding", std::string(20000, 'p'));  // the file outgrows a small size limit
  }
  // Declared outside the block so that the same store outlives the obstacle and can save once it
  // is gone.
  std::unique_ptr<PrefStore> store;
  {
    const std::unique_ptr<Obstacle> obstacle = GetParam().make(file());
    store = openPrefStore(file());
    EXPECT_FALSE(store->isSaving());
    EXPECT_EQ(store->getInt("Gold", 0), 500) << "the run must start from the player's progress, not from defaults";
    // 500 + 45 gives the 545 expected at the end. Starting from an empty store would save 45 over
    // the player's 500.
    store->setInt("Gold", store->getInt("Gold", 0) + 45);
    EXPECT_FALSE(store->commit());
  }
  // Nothing is set again before this commit; it has to write the change left over from the failed
  // one.
  EXPECT_TRUE(store->commit());
  EXPECT_TRUE(store->isSaving());
  store.reset();
  EXPECT_EQ(openPrefStore(file())->getInt("Gold", 0), 545);
  EXPECT_EQ(RawDb(file()).integrityCheck(), "ok");
}

// Another connection holds the write lock longer than the store waits.
class WriterLock final : public Obstacle {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. Other
  // connections can still read but cannot write until the rollback.
  explicit WriterLock(const fs::path& file) : other_(file) { other_.exec("BEGIN IMMEDIATE"); }
  ~WriterLock() override { other_.exec("ROLLBACK"); }

 private:
  RawDb other_;
};

struct ObstacleCase {
  const char* name;
  std::function<std::unique_ptr<Obstacle>(const fs::path& file)> make;
};

// The limit of 64 KiB leaves room for the first small commit, while the value of 1 MiB written
// later is sixteen times as large.
const ObstacleCase kObstacleCases[] = {
    {"DiskFull", [](const fs::path&) { return std::make_unique<DiskFull>(64 * 1024); }},
    {"LockedByAnotherWriter", [](const fs::path& file) { return std::make_unique<WriterLock>(file); }},
};

void PrintTo(const ObstacleCase& obstacle, std::ostream* out) { *out << obstacle.name; }

class FailedCommitTest : public StoreTest, public ::testing::WithParamInterface<ObstacleCase> {};

INSTANTIATE_TEST_SUITE_P(Obstacles, FailedCommitTest, ::testing::ValuesIn(kObstacleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FailedCommitTest, KeepsItsChangesForTheNextCommit) {
  auto store = openPrefStore(file());
  store->setInt("Gold", 1);
  // Starts from a store that saves normally, so the failures below come from the obstacle and not
  // from opening.
  ASSERT_TRUE(store->commit());
  const std::string big(1 << 20, 'b');  // far past the size limit
  log::clearCaptured();
  {
    const std::unique_ptr<Obstacle> obstacle = GetParam().make(file());
    store->setString("big", big);
    store->setInt("Gold", 2);
    EXPECT_FALSE(store->commit());
    // Changed between two failing commits, so the commit that works at last must carry changes
    // from both attempts.
    store->setFloat("late", 0.5f);
    EXPECT_FALSE(store->commit());
    EXPECT_EQ(store->getInt("Gold", 0), 2);
  }
  const std::string failures = log::captured();
  EXPECT_NE(failures.find("[error] cannot save preferences to \"" + file().string() + "\""), std::string::npos)
      << failures;
  // The first and the last match are at the same position, so there is exactly one error line for
  // the two failed commits.
  EXPECT_EQ(failures.find("[error]"), failures.rfind("[error]")) << "one line per run of failures: " << failures;

  EXPECT_TRUE(store->commit());
  store.reset();
  auto reopened = openPrefStore(file());
  EXPECT_TRUE(reopened->getString("big", "") == big);
  EXPECT_EQ(reopened->getInt("Gold", 0), 2);
  EXPECT_EQ(reopened->getFloat("late", 0.0f), 0.5f);
  EXPECT_EQ(RawDb(file()).integrityCheck(), "ok");
}

}  // namespace
}  // namespace engine::storetest

namespace engine::storetest {
namespace {

TEST_F(StoreFailureTest, AStoreClosedWhileAnotherWriterBrieflyHoldsTheFileSavesOnceItIsReleased) {
  auto store = openPrefStore(file());
  store->setInt("Gold", 1);
  ASSERT_TRUE(store->commit());

  // Signals that the other thread really holds the lock. Without this wait, the commit below could
  // run first and succeed.
  std::promise<void> locked;
  std::thread otherWriter([&] {
    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::seconds(2));  // longer than a frame's or a start's wait
    other.exec("ROLLBACK");
  });
  locked.get_future().wait();
  store->setInt("Gold", 46);
  // A commit gives up before the two seconds are over, so the new value stays pending in memory.
  EXPECT_FALSE(store->commit()) << "the lock is held";
  EXPECT_EQ(store->getInt("Gold", 0), 46);
  // Drops what the failed commit logged, leaving only messages from the closing store to check.
  log::clearCaptured();
  // Closing is the last chance to save 46, so it has to wait out the rest of the lock. It runs
  // before the join on purpose: joining first would release the lock and leave nothing to wait
  // for.
  store.reset();
  otherWriter.join();

  EXPECT_EQ(openPrefStore(file())->getInt("Gold", 0), 46);
  EXPECT_EQ(log::captured().find("never saved"), std::string::npos) << log::captured();
}

}  // namespace
}  // namespace engine::storetest
