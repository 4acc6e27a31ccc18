/*
 * Picks the assets folder from the running program's own path when an installed tree is found from
 * there, else takes the folder fixed at build time, and keeps the first answer for the rest of the
 * run.
 */
#include "platform/core/install_paths.h"

#include <system_error>

namespace engine {
namespace {

// Relative to the executable's folder, as the install rules place them.
const std::filesystem::path kInstalledAssets = GRIMFIELD_INSTALLED_ASSETS;

std::filesystem::path runningExecutable() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe;
}

}  // namespace

std::filesystem::path assetsDirFor(const std::filesystem::path& executable) {
  if (!executable.empty()) {
    std::error_code error;
    const std::filesystem::path installed = (executable.parent_path() / kInstalledAssets).lexically_normal();
    // With an error code passed, a folder that cannot be examined reads as false instead of
    // throwing.
    if (std::filesystem::is_directory(installed / "scenes", error)) return installed;
  }
  return GRIMFIELD_ASSETS_DIR;
}

const std::filesystem::path& defaultAssetsDir() {
  static const std::filesystem::path dir = assetsDirFor(runningExecutable());
  return dir;
}

}  // namespace engine
