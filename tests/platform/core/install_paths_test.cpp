// Where the game looks for its assets, installed or in the build tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/core/install_paths.h"

namespace fs = std::filesystem;

namespace {

struct InstallPathsTest : ::testing::Test {
  fs::path prefix = fs::temp_directory_path() / ("grimfield-install-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(prefix / "bin"); }
  void TearDown() override { fs::remove_all(prefix); }
};

TEST_F(InstallPathsTest, AnInstalledGameReadsTheAssetsBesideItsExecutable) {
  fs::create_directories(prefix / "share/grimfield/assets/scenes");
  EXPECT_EQ(engine::assetsDirFor(prefix / "bin/grimfield"), prefix / "share/grimfield/assets");
}

TEST_F(InstallPathsTest, WithoutAnInstalledAssetsFolderTheBuildTreesOwnIsUsed) {
  // An empty assets folder (no scenes) does not count as an installed game.
  fs::create_directories(prefix / "share/grimfield/assets");
  for (const fs::path& exe : {prefix / "bin/grimfield", fs::path()})
    EXPECT_EQ(engine::assetsDirFor(exe), fs::path(GRIMFIELD_ASSETS_DIR)) << exe;
}

TEST(InstallPaths, TheRunningTestBinaryFindsTheSourceAssets) {
  EXPECT_TRUE(fs::is_directory(engine::defaultAssetsDir() / "scenes")) << engine::defaultAssetsDir();
}

}  // namespace
