// The navigation meshes kept with the assets: each must be current for its
// scene, wherever a battle starts, or the first spawn bakes it again (a
// hitch of tens of milliseconds in the middle of the fight).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_controller.h"
#include "platform/nav/nav.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> scenesWithAMesh(const fs::path& assets) {
  std::vector<std::string> scenes;
  for (const auto& entry : fs::directory_iterator(assets / "navmesh"))
    if (entry.path().extension() == ".nav") scenes.push_back(entry.path().stem().string());
  return scenes;
}

class CommittedNavMesh : public GameTest {};

TEST_F(CommittedNavMesh, everyKeptMeshIsCurrentAtLoadAndAtEveryStartPosition) {
  const std::vector<std::string> scenes = scenesWithAMesh(world.assetsDir());
  ASSERT_FALSE(scenes.empty());
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    ASSERT_EQ(world.loadSceneNow(name), std::nullopt);
    engine::NavWorld& nav = world.service<engine::NavWorld>();
    engine::Scene& scene = *world.findScene(name);
    EXPECT_EQ(nav.meshFileProblem(scene), std::nullopt) << "at load; bake it: grimfield_navbake " << name;
    // A battle places the player at its level's start position before the
    // first enemy walks.
    for (auto& root : scene.roots()) {
      GameController* battle = root->getComponentInChildren<GameController>();
      if (!battle) continue;
      for (std::size_t level = 0; level < battle->playerPosition.size(); ++level) {
        if (!battle->playerPosition[level]) continue;
        battle->generateWeapons(static_cast<int>(level));
        EXPECT_EQ(nav.meshFileProblem(scene), std::nullopt) << "with the player at the start of level " << level;
      }
    }
  }
}

}  // namespace
