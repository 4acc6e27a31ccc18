/*
 * Decodes images to RGBA8, keeps those made at run time under generated names, and writes PNGs.
 * readImage loads a file and passes its bytes to readImageBytes, which checks the byte count, the
 * header's dimensions and the PNG chunks before stb_image decodes anything; failures it finds come
 * back as text in the result. Run-time images live in one map for the whole process, filled by
 * addRuntimeImage and searched by runtimeImage.
 */
#include "platform/render/image_file.h"

#include <climits>
#include <cstdint>
#include <map>

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine::render {

Image::Pixel Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Widened before multiplying, so the offset is not computed in int. In an image 4 wide, the
  // pixel at x 1, y 2 starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

namespace {

// PNG stores its numbers with the highest byte first: 00 00 01 02 reads as 258.
std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Whether a PNG's chunks each fit in its bytes: the decoder sizes its buffer
// for the image data from the length a chunk claims, before it reads the
// chunk, so a few bytes could make it ask for gigabytes. A file cut short
// between chunks is left for the decoder to judge.
bool pngChunksFit(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  constexpr std::size_t kChunkFrame = 12;  // length, type and checksum
  if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return true;  // not a PNG
  for (std::size_t at = sizeof kSignature; at + kChunkFrame <= bytes.size();) {
    const std::uint32_t length = bigEndian32(&bytes[at]);
    // Compared by subtraction, which the loop condition keeps from going below zero; adding the
    // length to `at` first could wrap where size_t has 32 bits. A first chunk at 8 in a file of 50
    // bytes may claim at most 50 - 8 - 12 = 30.
    if (length > bytes.size() - at - kChunkFrame) return false;
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
    at += kChunkFrame + length;
  }
  return true;
}

}  // namespace

ImageResult readImageBytes(std::span<const std::uint8_t> bytes, std::string_view name) {
  ImageResult result;
  auto refuse = [&](const std::string& why) {
    result.error = "image " + std::string(name) + " cannot be read: " + why;
    return result;
  };
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return refuse("too large a file");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header first: a damaged one may claim any size.
  if (!stbi_info_from_memory(data, length, &w, &h, &channels))
    return refuse(stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
  if (w > kMaxImageSide || h > kMaxImageSide)
    return refuse(std::to_string(w) + " x " + std::to_string(h) + " is larger than " + std::to_string(kMaxImageSide) +
                  " pixels a side");
  // Needed besides the side limit: 8192 x 2048 is exactly the most allowed and passes, 8192 x 2049
  // does not.
  if (static_cast<long long>(w) * h > kMaxImagePixels)
    return refuse(std::to_string(w) + " x " + std::to_string(h) + " is more than " +
                  std::to_string(kMaxImagePixels) + " pixels");
  if (!pngChunksFit(bytes)) return refuse("a chunk runs past the end of the file");
  // The final 4 asks for RGBA whatever the file holds; `channels` still gets the file's own count,
  // so the copy below multiplies by 4 instead.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixels) return refuse(stbi_failure_reason() ? stbi_failure_reason() : "unknown reason");
  result.image.width = w;
  result.image.height = h;
  // Copied, so that the decoder's buffer can be freed here and the image owns its storage.
  result.image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return result;
}

ImageResult readImage(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{}, "image " + file.string() + " cannot be read: " + std::strerror(errno)};
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return readImageBytes(bytes, file.string());
}

namespace {
// Map nodes stay put as others are added, so pointers from runtimeImage stay valid; std::less<>
// lets it search by string_view without building a string.
std::map<std::string, Image, std::less<>>& runtimeImages() {
  static std::map<std::string, Image, std::less<>> images;
  return images;
}
}  // namespace

std::string addRuntimeImage(Image image) {
  static int next = 0;
  std::string name = "runtime/image-" + std::to_string(++next);
  runtimeImages().emplace(name, std::move(image));
  return name;
}

const Image* runtimeImage(std::string_view name) {
  auto it = runtimeImages().find(name);
  return it == runtimeImages().end() ? nullptr : &it->second;
}

std::string writePng(const std::filesystem::path& file, const Image& image) {
  if (image.empty()) return "no image to write to " + file.string();
  // Not looked at: when a folder cannot be made, the write below fails and reports it.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return "cannot write " + file.string();
  return {};
}

void flipRows(Image& image) {
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // The two rows move towards the middle: with 5 rows, 0 and 4 are swapped, then 1 and 3, and row
  // 2 stays.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
}

}  // namespace engine::render
