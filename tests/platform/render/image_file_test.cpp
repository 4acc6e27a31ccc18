// Images from bytes: a good PNG reads back; damaged or oversized ones are
// refused with their name and reason before anything is decoded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/image_file.h"

namespace {

using engine::render::Image;

std::vector<std::uint8_t> pngOf(int width, int height) {
  Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4, 200)};
  const auto file = std::filesystem::temp_directory_path() / ("grimfield-image-" + std::to_string(::getpid()) + ".png");
  EXPECT_EQ(engine::render::writePng(file, image), "");
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(file);
  return bytes;
}

// A small PNG whose header claims another size: only the header is read
// before such an image is refused.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = pngOf(1, 1);
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    bytes[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return bytes;
}

// A small PNG whose image data claims `length` bytes: the decoder would size
// its buffer from the claim before it found the bytes missing.
std::vector<std::uint8_t> pngWithDataClaiming(std::uint32_t length) {
  std::vector<std::uint8_t> bytes = pngOf(1, 1);
  const std::string tag = "IDAT";
  const auto data = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  EXPECT_NE(data, bytes.end());
  for (int i = 0; i < 4; ++i) *(data - 4 + i) = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  return bytes;
}

TEST(ImageBytes, AGoodPngReadsBack) {
  const auto read = engine::render::readImageBytes(pngOf(3, 2), "small.png");
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.image.width, 3);
  EXPECT_EQ(read.image.height, 2);
  EXPECT_EQ(read.image.at(2, 1).r, 200);
}

TEST(ImageBytes, DamagedOrOversizedImagesAreRefusedWithNameAndReason) {
  std::vector<std::uint8_t> cut = pngOf(16, 16);
  cut.resize(cut.size() / 2);
  const struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"empty.png", {}, "cannot be read"},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}, "cannot be read"},
      {"cut.png", cut, "cannot be read"},
      {"wide.png", pngOf(engine::render::kMaxImageSide + 1, 1), "larger than 8192 pixels a side"},
      {"huge.png", pngClaiming(8192, 8192), "more than 16777216 pixels"},
      {"bloated.png", pngWithDataClaiming(900'000'000), "a chunk runs past the end of the file"},
  };
  for (const Case& c : cases) {
    const auto read = engine::render::readImageBytes(c.bytes, c.name);
    EXPECT_TRUE(read.image.empty()) << c.name;
    EXPECT_TRUE(read.error.starts_with(std::string("image ") + c.name + " cannot be read: ")) << read.error;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
  }
}

}  // namespace
