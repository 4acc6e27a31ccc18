// A mesh file, read as the renderer reads it before upload.

#include "fuzz_support.h"
#include "platform/render/mesh_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({"meshes"});
  static const bool quiet = (fuzz::quietLog(), true);
  (void)quiet;
  engine::render::readMeshFile(assets.write("meshes/Fuzz.json", data, size));
  return 0;
}
