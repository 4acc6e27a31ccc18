/*
 * Filters messages by level, builds one text line from each and hands it to up to three outputs:
 * stderr unless quiet, the log file if one is open, and a string in memory while capturing. The
 * settings, the file and the captured text live in one static LogState, which the functions reach
 * through state() without a lock. Keys for once-only messages are looked up in the innermost
 * living OnceScope, or in a set of the process when there is none.
 */
#include "platform/log/log.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine::log {
namespace {

struct LogState {
  Level level = Level::Info;
  bool quiet = false;
  bool capturing = false;
  std::string captured;
  std::ofstream file;
  OnceKeys processKeys;  // used while no OnceScope lives
  OnceScope* innermost = nullptr;
};

// Built on the first call, so code that logs during static initialisation finds it ready.
LogState& state() {
  static LogState s;
  return s;
}

const char* levelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

}  // namespace

void setLevel(Level level) { state().level = level; }
Level level() { return state().level; }
void setQuiet(bool quiet) { state().quiet = quiet; }

void setFile(const std::filesystem::path& file) {
  auto& s = state();
  // Closing first matters twice: an empty path then ends file logging, and open() would fail on a
  // stream that is still open.
  s.file.close();
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  s.file.open(file, std::ios::app);
  if (!s.file) {
    std::cerr << "[error] cannot open log file " << file << "\n";
  }
}

void rotateFiles(const std::filesystem::path& file, int kept) {
  auto numbered = [&](int n) { return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n)); };
  // Runs from the highest number down so that each target name has just been vacated: with kept =
  // 3, ".2" moves to ".3", ".1" to ".2", then the file itself to ".1". With kept at 0 or below
  // nothing moves.
  for (int n = kept - 1; n >= 0; --n) {
    std::error_code ec;
    if (!std::filesystem::exists(numbered(n), ec)) continue;
    std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    if (ec) std::cerr << "[error] cannot move log file " << numbered(n) << ": " << ec.message() << "\n";
  }
}

void write(Level level, std::string_view message) {
  auto& s = state();
  if (level < s.level) return;
  std::string line = std::string("[") + levelName(level) + "] " + std::string(message) + "\n";
  if (!s.quiet) std::cerr << line << std::flush;
  if (s.file.is_open()) s.file << localTime("%Y-%m-%d %H:%M:%S") << ' ' << line << std::flush;
  if (s.capturing) s.captured += line;
}

void setCapturing(bool on) { state().capturing = on; }
const std::string& captured() { return state().captured; }
void clearCaptured() { state().captured.clear(); }

bool OnceKeys::firstTime(std::string_view key) { return seen_.emplace(key).second; }

// The scopes form a linked list through outer_, which is why they must end in reverse order:
// otherwise innermost would point at a dead scope.
OnceScope::OnceScope() : outer_(state().innermost) { state().innermost = this; }
OnceScope::~OnceScope() { state().innermost = outer_; }

bool firstTime(std::string_view key) {
  auto& s = state();
  return (s.innermost ? s.innermost->keys() : s.processKeys).firstTime(key);
}

std::string localTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The formatted text must fit in 63 characters and a terminator; the stamp used by write takes
  // 19.
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace engine::log
