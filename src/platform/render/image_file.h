#pragma once
// RGBA8 images in memory, read from and written to PNG files.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes per pixel

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at x, y from the top-left; {0, 0, 0, 0} outside.
  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  Pixel at(int x, int y) const;
};

struct ImageResult {
  Image image;
  std::string error;  // empty when it worked
};
// A PNG (or any format stb_image reads) from a file, or from its bytes with
// `name` naming it in messages. Images over kMaxImageSide pixels a side, or
// over kMaxImagePixels in all, are refused before they are decoded: the
// decoder sizes its buffers from what the header claims.
inline constexpr int kMaxImageSide = 8192;
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;
ImageResult readImage(const std::filesystem::path& file);
ImageResult readImageBytes(std::span<const std::uint8_t> bytes, std::string_view name);

// Pictures made at run time (a downloaded banner), drawn as sprites under
// the name given here ("runtime/..."), instead of a file under assets/.
// Each name is new, so a texture made from an earlier one never shows stale.
std::string addRuntimeImage(Image image);
// The picture of a runtime name, or null.
const Image* runtimeImage(std::string_view name);
// Empty string when written; otherwise what went wrong.
std::string writePng(const std::filesystem::path& file, const Image& image);
// Turns rows upside down (GL's rows start at the bottom).
void flipRows(Image& image);

}  // namespace engine::render
