// A scene file: parsed, built and resolved as a scene load reads it. The
// check never throws, so anything that escapes it is a fault.

#include <string_view>

#include "app/components.h"
#include "fuzz_support.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({});
  static engine::World& world = (app::registerComponents(), fuzz::worldOver(assets));
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::scene_file::checkSceneText(text, "Fuzz.json", world.templates());
  return 0;
}
