#pragma once
// What every fuzz target shares: a private assets folder whose subfolders
// point at the game's own, except the one the target writes its input
// into, so loaders read the fuzzed file exactly as they read a shipped one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace engine {
class World;
}

namespace fuzz {

class FuzzAssets {
 public:
  // `ownFolders` are writable copies; the rest link to the real assets.
  explicit FuzzAssets(std::initializer_list<std::string_view> ownFolders);
  ~FuzzAssets();
  FuzzAssets(const FuzzAssets&) = delete;
  FuzzAssets& operator=(const FuzzAssets&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // Writes the input to <dir>/<relative>, replacing what was there.
  std::filesystem::path write(std::string_view relative, const std::uint8_t* data, std::size_t size) const;

 private:
  std::filesystem::path dir_;
};

// Keeps the log off the terminal: each rejected input would print a line.
void quietLog();

// The one world a target's loaders run in, made on the first call over
// `assets` (which must outlive it), with the log kept quiet.
engine::World& worldOver(const FuzzAssets& assets);

}  // namespace fuzz
