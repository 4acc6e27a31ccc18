/*
 * Turns a baked tile into a checked file and back. Writing builds the whole file in memory, then
 * swaps it in under the final name. Reading takes the bytes through checks of magic, version, size
 * and checksum, and stops at the first that fails. The tile is filled in only once they have all
 * passed. The geometry hash is handed back uncompared, for the caller to judge.
 */
#include "platform/nav/nav_file.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::nav {

namespace {

constexpr std::array<char, 4> kMagic{'G', 'N', 'A', 'V'};
// 4 + 4 + 8 + 4 + 8 bytes; the reader's offsets and the order of the writer's calls must both
// agree with it.
constexpr std::size_t kHeaderSize = 28;
constexpr std::uint32_t kMaxTileSize = 64u << 20;  // far above any single-tile mesh

// The type of the argument sets how many bytes go out: a 32-bit 2 becomes 02 00 00 00 on any
// machine.
template <class T> void putLittle(std::vector<unsigned char>& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint64_t checksumOf(const unsigned char* data, std::size_t size) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
  return h;
}

// Each byte is widened before its shift: as a plain int it could not be moved up by 32 bits or
// more. The caller makes sure that sizeof(T) bytes are there.
template <class T> T getLittle(const unsigned char* in) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(in[i]) << (8 * i);
  return value;
}

}  // namespace

MeshFileRead readMeshFile(const std::filesystem::path& path) {
  MeshFileRead result;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return result;
  result.found = true;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the buffer directly and leave the stream's state alone, so what shows here
  // is a file that did not open.
  if (!in.good() && !in.eof()) {
    result.error = "cannot be read";
    return result;
  }
  // The length comes first: it keeps the header reads below, and the subtraction of the header's
  // size, in range.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
    result.error = "is not a navigation mesh file";
    return result;
  }
  const auto version = getLittle<std::uint32_t>(bytes.data() + 4);
  if (version != kMeshFileVersion) {
    result.error = "has format version " + std::to_string(version) + ", expected " + std::to_string(kMeshFileVersion);
    return result;
  }
  result.file.geometryHash = getLittle<std::uint64_t>(bytes.data() + 8);
  const auto size = getLittle<std::uint32_t>(bytes.data() + 16);
  // An exact match: a file of 128 bytes must state 100.
  if (size == 0 || size > kMaxTileSize || bytes.size() - kHeaderSize != size) {
    result.error = "is truncated or has trailing bytes";
    return result;
  }
  if (checksumOf(bytes.data() + kHeaderSize, size) != getLittle<std::uint64_t>(bytes.data() + 20)) {
    result.error = "is damaged (its data does not match its checksum)";
    return result;
  }
  result.file.tile.assign(bytes.begin() + kHeaderSize, bytes.end());
  return result;
}

std::string writeMeshFile(const std::filesystem::path& path, const MeshFile& file) {
  std::vector<unsigned char> bytes(kMagic.begin(), kMagic.end());
  putLittle(bytes, kMeshFileVersion);
  putLittle(bytes, file.geometryHash);
  putLittle(bytes, static_cast<std::uint32_t>(file.tile.size()));
  putLittle(bytes, checksumOf(file.tile.data(), file.tile.size()));
  bytes.insert(bytes.end(), file.tile.begin(), file.tile.end());

  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return "cannot create " + path.parent_path().string() + ": " + ec.message();
  std::filesystem::path temporary = path;
  // Beside the target, so the rename stays within one file system.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late failure shows in the test below.
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return "cannot write " + temporary.string();
    }
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    // Worded before the clean-up, which overwrites `ec`.
    const std::string why = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return why;
  }
  return {};
}

}  // namespace engine::nav
