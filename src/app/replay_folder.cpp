/*
 * Names, finds, prunes and writes replay files. The number in a file's name is the one key that
 * both numbering and pruning go by; the date in the name is never compared. Nothing is cached:
 * each call lists the folder again, so a path from nextReplayFile reserves nothing until a file is
 * written there.
 */
#include "app/replay_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <system_error>
#include <vector>

#include "platform/log/log.h"

namespace app {
namespace fs = std::filesystem;

fs::path replayFolder(const fs::path& dataDir) { return dataDir / "replays"; }

std::optional<long long> replayNumber(const fs::path& file) {
  // The limit of 18 digits keeps stoll within long long, and the whole name must match. Six digits
  // is only the least: 1000000 still counts.
  static const std::regex name(R"(battle-(\d{6,18})-\d{8}-\d{6}\.replay)");
  std::smatch m;
  const std::string base = file.filename().string();
  if (!std::regex_match(base, m, name)) return std::nullopt;
  return std::stoll(m[1]);
}

namespace {

// The replay files in `folder`, lowest number first.
std::vector<std::pair<long long, fs::path>> numberedReplays(const fs::path& folder) {
  std::vector<std::pair<long long, fs::path>> found;
  std::error_code error;
  // A folder that does not exist sets error, so the list stays empty and numbering starts at 1.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (const std::optional<long long> n = replayNumber(it->path()); n && it->is_regular_file(error)) found.emplace_back(*n, it->path());
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

fs::path nextReplayFile(const fs::path& folder, const engine::DateTime& began) {
  const auto existing = numberedReplays(folder);
  // Gaps are not filled: with 7 and 9 there, the next is 10.
  const long long next = existing.empty() ? 1 : existing.back().first + 1;
  char name[80];
  std::snprintf(name, sizeof name, "battle-%06lld-%04d%02d%02d-%02d%02d%02d.replay", next, began.year, began.month, began.day,
                began.hour, began.minute, began.second);
  return folder / name;
}

void keepNewestReplays(const fs::path& folder, std::size_t kept) {
  const auto existing = numberedReplays(folder);
  // Adding kept to i avoids an unsigned wrap when there are fewer files than kept. With 23 files
  // and 20 kept, the first three go.
  for (std::size_t i = 0; i + kept < existing.size(); ++i) {
    std::error_code error;
    // remove also returns false for a file already gone, which sets no error and is not reported.
    if (!fs::remove(existing[i].second, error) && error)
      engine::log::error("cannot remove the old replay ", existing[i].second.string(), ": ", error.message());
  }
}

std::string writeWhole(const fs::path& file, const std::string& text) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return "cannot make " + file.parent_path().string() + ": " + error.message();
  // The added ending fails replayNumber's pattern, so a half-written file is never numbered or
  // pruned.
  const fs::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings a late write failure out before the check; the block then closes the
    // stream before the rename.
    out.flush();
    if (!out) {
      fs::remove(part, error);
      return "cannot write " + part.string();
    }
  }
  fs::rename(part, file, error);
  if (error) {
    fs::remove(part, error);
    return "cannot rename " + part.string() + " to " + file.filename().string();
  }
  return {};
}

}  // namespace app
