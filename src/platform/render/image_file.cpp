#include "platform/render/image_file.h"

#include <climits>
#include <cstdint>
#include <map>

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine::render {

Image::Pixel Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

ImageResult readImage(const std::filesystem::path& file) {
  ImageResult result;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    result.error = "image " + file.string() + " cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason");
    return result;
  }
  result.image.width = w;
  result.image.height = h;
  result.image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return result;
}

ImageResult decodeImage(std::string_view bytes, std::string_view what) {
  ImageResult result;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = bytes.size() > static_cast<std::size_t>(INT32_MAX)
                        ? nullptr
                        : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                                &w, &h, &channels, 4);
  if (!pixels) {
    result.error = std::string(what) + " is not a picture: " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason");
    return result;
  }
  result.image.width = w;
  result.image.height = h;
  result.image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return result;
}

namespace {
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
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return "cannot write " + file.string();
  return {};
}

void flipRows(Image& image) {
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
}

}  // namespace engine::render
