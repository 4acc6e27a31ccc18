#pragma once
// The folder of battle replays beside the store: each battle's file is
// numbered one above the highest there ("battle-000042-20261225-054600.replay",
// the number, then the local date and time it began), and only the newest
// kReplaysKept stay. Files of other names are never touched.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/device/device.h"

namespace app {

inline constexpr std::size_t kReplaysKept = 20;

// "<dataDir>/replays".
std::filesystem::path replayFolder(const std::filesystem::path& dataDir);

// The number in a replay file's name; nullopt for any other name.
std::optional<long long> replayNumber(const std::filesystem::path& file);

// Where the next battle's file goes in `folder` (which need not exist).
std::filesystem::path nextReplayFile(const std::filesystem::path& folder, const engine::DateTime& began);

// Removes all but the `kept` highest-numbered replay files; an error line
// for each one that cannot be removed.
void keepNewestReplays(const std::filesystem::path& folder, std::size_t kept = kReplaysKept);

// Writes `text` to `file` through a temporary file beside it, so a file
// there is always whole. Empty on success, else why not.
std::string writeWhole(const std::filesystem::path& file, const std::string& text);

}  // namespace app
