// The player is told when progress is not being saved, and only then.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/unsaved_progress_banner.h"
#include "platform/render/gui.h"
#include "platform/store/prefs.h"
#include "platform/text/localization.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory, a world that commits preferences once per frame, and
// one banner object. No store is opened here, so a test calls useStore before it sets a value.
class UnsavedProgressBannerTest : public test::WorldTest {
 protected:
  UnsavedProgressBannerTest() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string rather than
    // a constant.
    std::string pattern = (fs::temp_directory_path() / "grimfield-banner-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    // Saving is tried at the end of a frame, so a value set before step() gets its first attempt
    // within that step.
    world.addHook(engine::FramePhase::FrameEnd, [] { engine::Prefs::commit(); });
    engine::GameObject& holder = world.createObject("-UnsavedProgressBanner");
    holder.addComponent<UnsavedProgressBanner>();
  }
  ~UnsavedProgressBannerTest() override {
    // The store goes first so that its file is no longer in use when the directory is deleted.
    store_.reset();
    fs::remove_all(dir_);
  }

  void useStore(const fs::path& file) {
    // store_ keeps ownership and Prefs receives only the raw pointer, so store_ has to outlive its
    // use there.
    store_ = engine::openPrefStore(file);
    engine::Prefs::use(store_.get());
  }
  // A data directory that cannot be made: its parent is a regular file.
  fs::path blockedFile() {
    std::ofstream(dir_ / "plain") << "x";
    return dir_ / "plain" / "data" / "prefs.db";
  }
  void unblock() { fs::remove(dir_ / "plain"); }

  static bool bannerShown() {
    for (const engine::GUI::DrawCommand& command : engine::GUI::commands())
      if (command.text == engine::Localization::text(UnsavedProgressBanner::kTextKey)) return true;
    return false;
  }

  fs::path dir_;
  std::unique_ptr<engine::PrefStore> store_;
};

TEST_F(UnsavedProgressBannerTest, AStoreThatSavesShowsNothing) {
  useStore(dir_ / "prefs.db");
  for (int frame = 0; frame < 120; ++frame) {
    engine::Prefs::setInt("Gold", frame);
    step();
    ASSERT_FALSE(bannerShown()) << "frame " << frame;
  }
}

TEST_F(UnsavedProgressBannerTest, ShowsAfterASecondOfFailedSavingEvenWhenPausedAndGoesOnceTheChangesAreSaved) {
  const fs::path file = blockedFile();
  useStore(file);
  engine::Prefs::setInt("Gold", 45);
  step(30);  // half a second: a lock this short shows nothing
  EXPECT_FALSE(bannerShown());
  world.clock().setTimeScale(0);
  // 30 and 31 steps make 61, just over a second at 60 a second. A timer on scaled time would have
  // stopped at half a second.
  step(31);
  EXPECT_TRUE(bannerShown()) << "a paused battle is still not saving";

  unblock();
  step();  // this frame's commit saves
  step();
  EXPECT_FALSE(bannerShown());
  // Closing the store before reopening the file makes 45 come from disk, not from memory.
  store_.reset();
  EXPECT_EQ(engine::openPrefStore(file)->getInt("Gold", 0), 45);
}

}  // namespace
