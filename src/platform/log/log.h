#pragma once
// The platform log: one line per message, to stderr and, once a data
// directory is known, to a file there. Main thread only.

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Messages below this level are dropped (default Info; --dev lowers it to Debug).
void setLevel(Level level);
Level level();

// Also appends every line to `file` (created, parent directories too). An
// empty path stops writing to a file.
void setFile(const std::filesystem::path& file);

// Keeps the last runs' logs: moves `file` to "<file>.1", "<file>.1" to
// "<file>.2" and so on up to "<file>.<kept>", dropping the oldest, so the
// next setFile(file) starts a new file. Missing files are skipped; a move
// that fails is reported on stderr and the rest still happen.
void rotateFiles(const std::filesystem::path& file, int kept);

// Silences stderr (the file still gets every line); tests use it to keep
// their output readable.
void setQuiet(bool quiet);

void write(Level level, std::string_view message);

// Lines written since start-up or since the last clearCaptured(), kept only
// while capturing is on; tests read what a component logged.
void setCapturing(bool on);
const std::string& captured();
void clearCaptured();

template <class... Args>
std::string cat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

template <class... Args> void debug(const Args&... args) {
  if (level() <= Level::Debug) write(Level::Debug, cat(args...));
}
template <class... Args> void info(const Args&... args) {
  if (level() <= Level::Info) write(Level::Info, cat(args...));
}
template <class... Args> void warning(const Args&... args) { write(Level::Warning, cat(args...)); }
template <class... Args> void error(const Args&... args) { write(Level::Error, cat(args...)); }

// Keys of messages already given once. Whoever owns a set decides how long
// "once" lasts: a world for its run, a table or a store for its contents.
class OnceKeys {
 public:
  bool firstTime(std::string_view key);  // true the first time `key` is seen
  void forget() { seen_.clear(); }

 private:
  std::unordered_set<std::string> seen_;
};

// While one lives, firstTime and warningOnce below use its keys. Scopes nest
// and end in reverse order (the innermost is used); with none, the keys are
// the process's own. A world holds one, so each run warns afresh.
class OnceScope {
 public:
  OnceScope();
  ~OnceScope();
  OnceScope(const OnceScope&) = delete;
  OnceScope& operator=(const OnceScope&) = delete;
  OnceKeys& keys() { return keys_; }

 private:
  OnceKeys keys_;
  OnceScope* outer_;
};

// Writes the message only the first time `key` is seen in the innermost
// scope, so a fault hit every frame fills no log.
bool firstTime(std::string_view key);

// The local time now in a strftime `format` ("%Y-%m-%d %H:%M:%S").
std::string localTime(const char* format);
template <class... Args> void warningOnce(std::string_view key, const Args&... args) {
  if (firstTime(key)) warning(args...);
}
// The same, once per key of the caller's own set.
template <class... Args> void warningOnce(OnceKeys& keys, std::string_view key, const Args&... args) {
  if (keys.firstTime(key)) warning(args...);
}

}  // namespace engine::log
