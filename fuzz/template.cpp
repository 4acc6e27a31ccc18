// A template file, read and checked as a first spawn reads it.

#include <string>

#include "app/components.h"
#include "fuzz_support.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({"templates"});
  static engine::World* world = [] {
    fuzz::quietLog();
    app::registerComponents();
    return new engine::World(engine::WorldOptions{.assetsDir = assets.dir()});
  }();
  (void)world;
  assets.write("templates/Fuzz.json", data, size);
  engine::TemplateLibrary library(assets.dir() / "templates");  // fresh: nothing cached
  std::string error;
  library.get("Fuzz", error);
  return 0;
}
