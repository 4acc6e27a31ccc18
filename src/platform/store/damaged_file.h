#pragma once
// Keeping a damaged SQLite file (the preference store's, the game
// services') for later inspection instead of deleting it.

#include <filesystem>
#include <optional>
#include <string>

namespace engine::prefstore {

// Renames `file` to "<file>.damaged-<YYYYMMDD-HHMMSS>" (local time) and its
// "-wal" and "-shm" companions, when present, to that name plus "-wal" and
// "-shm", so the three still open together. A name already taken gets "-2",
// "-3", ... after the time; nothing is overwritten. Returns the new name of
// `file`, or nullopt with `error` saying what failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::prefstore
