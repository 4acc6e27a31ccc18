#pragma once
// One running copy of the game per data directory: two copies would each
// keep their own progress in memory and overwrite each other's coins. The
// lock is an flock on "<dir>/grimfield.lock", held for the whole run. The
// system drops it when the process ends, however it ends, so a copy that
// was killed never blocks the next start.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

class DataDirLock {
 public:
  DataDirLock() = default;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  // Takes the lock of `dir` (created with its parents if absent). Returns a
  // refusal, naming the other copy's process, only when another running copy
  // holds the lock. A lock file that cannot be made at all (an unwritable
  // directory) is a warning in the log and no refusal: the game still runs,
  // and the store says that it cannot save.
  std::optional<std::string> acquire(const std::filesystem::path& dir);

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace app
