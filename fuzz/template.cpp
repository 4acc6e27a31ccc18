// A template file, read and checked as a first spawn reads it, against a
// fresh library so that nothing is cached between inputs.

#include <string_view>

#include "app/components.h"
#include "fuzz_support.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({});
  // The world is needed only to exist: the checks find the current one.
  static engine::World& world = (app::registerComponents(), fuzz::worldOver(assets));
  (void)world;
  engine::TemplateLibrary library(assets.dir());
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::scene_file::checkTemplateText(text, "Fuzz.json", library);
  return 0;
}
