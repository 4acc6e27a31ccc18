/*
 * The constructor builds a folder per process, linking to the real assets except for the folders a
 * target wants to change, and the destructor deletes it. A target makes its FuzzAssets first and
 * hands it to worldOver(), whose world reads from that folder. Later calls return the same world,
 * whatever assets they pass.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/core/install_paths.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace fs = std::filesystem;

namespace fuzz {

FuzzAssets::FuzzAssets(std::initializer_list<std::string_view> ownFolders)
    : dir_(fs::temp_directory_path() / ("grimfield-fuzz-" + std::to_string(::getpid()))) {
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  for (const fs::directory_entry& entry : fs::directory_iterator(engine::defaultAssetsDir())) {
    const std::string name = entry.path().filename().string();
    // An own folder gets no link, since writing through one would change the real assets.
    if (std::find(ownFolders.begin(), ownFolders.end(), name) == ownFolders.end())
      fs::create_directory_symlink(entry.path(), dir_ / name);
  }
  // Own folders start as copies, so what the fuzzed file names still resolves.
  for (std::string_view own : ownFolders) {
    const fs::path real = engine::defaultAssetsDir() / own;
    if (fs::is_directory(real)) fs::copy(real, dir_ / own, fs::copy_options::recursive);
    else fs::create_directories(dir_ / own);
  }
}

FuzzAssets::~FuzzAssets() {
  std::error_code ignored;
  // Symlinks are removed without being followed, so the linked assets stay.
  fs::remove_all(dir_, ignored);
}

fs::path FuzzAssets::write(std::string_view relative, const std::uint8_t* data, std::size_t size) const {
  const fs::path file = dir_ / relative;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

void quietLog() {
  engine::log::setQuiet(true);
  engine::log::setLevel(engine::log::Level::Error);
}

engine::World& worldOver(const FuzzAssets& assets) {
  // Never deleted, so no World destructor runs at exit after the folder is gone.
  static engine::World* world = [&assets] {
    quietLog();
    return new engine::World(engine::WorldOptions{.assetsDir = assets.dir()});
  }();
  return *world;
}

}  // namespace fuzz
