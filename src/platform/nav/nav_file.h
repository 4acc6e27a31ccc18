#pragma once
// The kept navigation mesh of a scene (internal to the nav service):
// assets/navmesh/<scene>.nav, a small header and the mesh's tile.
//
//   bytes  0..3   "GNAV"
//          4..7   format version (kMeshFileVersion), little-endian
//          8..15  geometryHash of what it was baked from, little-endian
//         16..19  size of the tile data in bytes, little-endian
//         20..27  64-bit FNV-1a checksum of the tile data, little-endian
//         28..    the single-tile navigation mesh data
//
// Detour takes a tile whose header is intact on trust and reads its polygon
// data unchecked, so damaged data is caught by the checksum, before Detour
// sees it. Files of an older version are refused like any other mismatch
// (and baked again).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::nav {

inline constexpr std::uint32_t kMeshFileVersion = 2;

struct MeshFile {
  std::uint64_t geometryHash = 0;
  std::vector<unsigned char> tile;
};

struct MeshFileRead {
  bool found = false;  // false: no such file (not an error)
  MeshFile file;
  std::string error;   // set when the file exists but cannot be used
};
MeshFileRead readMeshFile(const std::filesystem::path& path);

// Writes through a temporary file, so a failed write leaves the old file.
// The reason on failure, empty on success.
std::string writeMeshFile(const std::filesystem::path& path, const MeshFile& file);

}  // namespace engine::nav
