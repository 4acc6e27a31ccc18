// A scene file: parsed, built and resolved as a scene load reads it.

#include "app/components.h"
#include "fuzz_support.h"
#include "platform/scene/game_object.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::FuzzAssets assets({"scenes"});
  static engine::World* world = [] {
    fuzz::quietLog();
    app::registerComponents();
    return new engine::World(engine::WorldOptions{.assetsDir = assets.dir()});
  }();
  const auto file = assets.write("scenes/Fuzz.json", data, size);
  try {
    const nlohmann::json doc = engine::scene_file::readJson(file);
    engine::LoadContext ctx(file.string(), &world->templates());
    engine::scene_file::buildScene(doc, ctx);
  } catch (const engine::LoadError&) {
    // refused with its reason: what a malformed file must do
  }
  return 0;
}
