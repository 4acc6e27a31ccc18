// Bakes the navigation mesh of each scene named on the command line and
// keeps it as assets/navmesh/<scene>.nav, so that loading the scene reads the
// mesh instead of baking it.
//
//   grimfield_navbake [--assets DIR] SCENE...
//
// Exit status: 0 when every scene was written, 1 when one failed, 2 for a
// bad command line.

#include <iostream>
#include <string>
#include <vector>

#include "app/components.h"
#include "platform/log/log.h"
#include "platform/nav/nav.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace {

constexpr const char* kUsage =
    "usage: grimfield_navbake [--assets DIR] SCENE...\n"
    "Bakes each scene's navigation mesh into DIR/navmesh/SCENE.nav\n"
    "(DIR: the game's assets folder unless given).\n";

bool bakeScene(engine::World& world, const std::string& name) {
  if (world.loadSceneNow(name)) return false;  // the loader said why
  engine::Scene* scene = world.findScene(name);
  engine::NavWorld& nav = world.service<engine::NavWorld>();
  if (auto error = nav.saveMeshFile(*scene)) {
    std::cerr << "grimfield_navbake: " << name << ": " << *error << "\n";
    return false;
  }
  std::cout << name << ": " << nav.meshFile(name).string() << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  engine::WorldOptions options;
  std::vector<std::string> scenes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--assets") {
      if (++i == argc) {
        std::cerr << "grimfield_navbake: --assets needs a folder\n" << kUsage;
        return 2;
      }
      options.assetsDir = argv[i];
    } else if (arg.starts_with("--")) {
      std::cerr << "grimfield_navbake: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else {
      scenes.push_back(arg);
    }
  }
  if (scenes.empty()) {
    std::cerr << kUsage;
    return 2;
  }

  app::registerComponents();
  engine::World world(options);
  int failed = 0;
  for (const std::string& name : scenes) failed += bakeScene(world, name) ? 0 : 1;
  return failed ? 1 : 0;
}
