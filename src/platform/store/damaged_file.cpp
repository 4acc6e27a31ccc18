/*
 * Picks one unused time-stamped name for a database file and its companions, then renames them to
 * it one by one, stopping at the first rename that fails.
 */
#include "platform/store/damaged_file.h"

#include <array>
#include <ctime>
#include <string_view>

#include "platform/log/log.h"

namespace engine::prefstore {
namespace {

namespace fs = std::filesystem;

// The main file first: if it cannot move, nothing has moved.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"", "-wal", "-shm"};

// Path's += adds no separator, so "a.db" with "-wal" gives "a.db-wal".
fs::path withSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

std::string localTimeStamp() { return log::localTime("%Y%m%d-%H%M%S"); }

bool anyCompanionExists(const fs::path& file) {
  for (std::string_view suffix : kCompanionSuffixes) {
    std::error_code ec;
    if (fs::exists(withSuffix(file, suffix), ec) || ec) return true;
  }
  return false;
}

fs::path unusedTarget(const fs::path& file) {
  const std::string stamp = ".damaged-" + localTimeStamp();
  fs::path target = withSuffix(file, stamp);
  // A candidate is passed over even when only its "-wal" or "-shm" name is taken, because a later
  // rename would land on that file.
  for (int n = 2; anyCompanionExists(target); ++n) target = withSuffix(file, stamp + "-" + std::to_string(n));
  return target;
}

}  // namespace

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  const fs::path target = unusedTarget(file);
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path from = withSuffix(file, suffix);
    std::error_code ec;
    // Missing companions are skipped, but the main file goes straight to rename, so its absence is
    // reported as an error.
    if (!suffix.empty() && !fs::exists(from, ec)) continue;
    fs::rename(from, withSuffix(target, suffix), ec);
    if (ec) {
      error = "cannot rename " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace engine::prefstore
