#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/log/log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The lock file is opened for writing when it can be, to record the holder's
// process id; read-only is enough to lock it.
int openLockFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  return fd >= 0 ? fd : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
}

// The id only makes the other copy's refusal clearer: failing to write it
// changes nothing else.
void recordHolder(int fd) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0) return;
  if (::pwrite(fd, pid.data(), pid.size(), 0) < 0) return;
}

// The process id the holder wrote, or "unknown".
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  std::string_view pid(text, got > 0 ? static_cast<std::size_t>(got) : 0);
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
  return pid.empty() ? "unknown" : std::string(pid);
}

}  // namespace

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the flock
}

std::optional<std::string> DataDirLock::acquire(const fs::path& dir) {
  std::error_code ignored;  // a directory that cannot be made shows up below
  fs::create_directories(dir, ignored);
  const fs::path file = dir / "grimfield.lock";
  const int fd = openLockFile(file);
  if (fd < 0) {
    engine::log::warning("cannot make the lock file ", file, ": ", std::strerror(errno),
                         "; another copy of the game on this data directory would not be noticed");
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    std::string holder = holderOf(fd);
    ::close(fd);
    if (reason == EWOULDBLOCK) {
      return "another copy of the game (process " + holder + ") is already using the data directory " + dir.string() +
             "; close it first, or give this one another --data-dir";
    }
    engine::log::warning("cannot lock ", file, ": ", std::strerror(reason),
                         "; another copy of the game on this data directory would not be noticed");
    return std::nullopt;
  }
  recordHolder(fd);
  fd_ = fd;
  return std::nullopt;
}

}  // namespace app
