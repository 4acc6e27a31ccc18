#pragma once
// Where the game's read-only data lives at run time.

#include <filesystem>

namespace engine {

// The assets folder. An installed or moved game keeps its assets at
// <prefix>/share/grimfield/assets beside <prefix>/bin/grimfield (the
// install rules say where), so that folder, found from the running
// executable, wins; otherwise (the build
// tree) the source tree's assets folder the build was configured with.
const std::filesystem::path& defaultAssetsDir();

// The same choice for an executable at `executable`: what defaultAssetsDir()
// does with the running program's own path.
std::filesystem::path assetsDirFor(const std::filesystem::path& executable);

}  // namespace engine
