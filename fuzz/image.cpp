// An image file, read as textures and sprites are.

#include "fuzz_support.h"
#include "platform/render/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({});
  engine::render::readImage(assets.write("Fuzz.png", data, size));
  return 0;
}
