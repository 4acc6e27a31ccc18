// The log file keeps the last few runs and no more.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/log/log.h"

namespace engine::log {
namespace {

namespace fs = std::filesystem;

// Runs the log's rotation and file output in a fresh temporary directory for each test. A program
// run is imitated by rotating, pointing the log at the file, writing a line and detaching the log
// again; rotation comes first so that the last run's file is moved aside before a new one is
// opened. Tests read the whole directory back as names and contents, so a stray or missing file
// shows up as well as a wrong text.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "grimfield-log-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Detaches the log, which is shared by the process, before its directory goes.
    setFile({});
    // With an error code remove_all reports a failure here instead of throwing out of the
    // teardown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path file() const { return dir_ / "grimfield.log"; }

  // Every file of the directory by name, with its contents.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::ifstream in(entry.path());
      found[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return found;
  }
  void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

 private:
  fs::path dir_;
};

TEST_F(LogFileTest, RotationShiftsEachRunDownAndDropsTheOldest) {
  using Files = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    Files before, after;
  } cases[] = {
      {"no log yet", {}, {}},
      {"one run", {{"grimfield.log", "run 1"}}, {{"grimfield.log.1", "run 1"}}},
      {"a gap is skipped",
       {{"grimfield.log", "run 3"}, {"grimfield.log.2", "run 1"}},
       {{"grimfield.log.1", "run 3"}, {"grimfield.log.3", "run 1"}}},
      {"full: the oldest goes",
       {{"grimfield.log", "run 4"}, {"grimfield.log.1", "run 3"}, {"grimfield.log.2", "run 2"}, {"grimfield.log.3", "run 1"}},
       {{"grimfield.log.1", "run 4"}, {"grimfield.log.2", "run 3"}, {"grimfield.log.3", "run 2"}}},
      {"others' files stay",
       {{"grimfield.log.4", "not ours"}, {"prefs.db", "store"}},
       {{"grimfield.log.4", "not ours"}, {"prefs.db", "store"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // files() returns a finished copy, so deleting does not disturb a directory walk.
    for (const auto& [name, text] : files()) fs::remove(file().parent_path() / name);
    for (const auto& [name, text] : c.before) write(name, text);
    // Three old runs are kept. In the gap case the current file becomes .1 and .2 becomes .3.
    rotateFiles(file(), 3);
    EXPECT_EQ(files(), c.after);
  }
}

TEST_F(LogFileTest, EachRunWritesAFreshFileAndFourRunsLeaveFourFiles) {
  for (int run = 1; run <= 5; ++run) {
    rotateFiles(file(), 3);
    setFile(file());
    info("run ", run);
    setFile({});
  }
  const auto kept = files();
  ASSERT_EQ(kept.size(), 4u);
  for (int back = 0; back < 4; ++back) {
    // The suffix counts runs back from the fifth: no suffix is run 5 and .3 is run 2, run 1 having
    // been dropped.
    const std::string name = back == 0 ? "grimfield.log" : "grimfield.log." + std::to_string(back);
    const std::string& text = kept.at(name);
    EXPECT_NE(text.find("run " + std::to_string(5 - back)), std::string::npos) << name << ": " << text;
    // Searches on from just after the first match; a second one would mean that runs were appended
    // to one file.
    EXPECT_EQ(text.find("run ", text.find("run ") + 1), std::string::npos) << name << " holds more than one run";
  }
}

}  // namespace
}  // namespace engine::log
