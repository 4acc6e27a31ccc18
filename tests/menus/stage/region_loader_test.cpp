// The region loader: the stage flags choose the region scene.

#include <optional>
#include <string>

#include "core/keys.h"
#include "menus/stage/region_loader.h"
#include "stage_fixture.h"

namespace {

class RegionLoaderTest : public StageSceneTest {};

TEST_F(RegionLoaderTest, EachStageFlagChoosesItsRegionAndStagesFourAndFiveSwapScenes) {
  const char* regions[] = {"GamePlayRegion01", "GamePlayRegion02", "GamePlayRegion03", "GamePlayRegion05new",
                           "GamePlayRegion04new", "GamePlayRegion06new", "GamePlayRegion07new"};
  EXPECT_EQ(Loading::sceneFromFlags(), std::nullopt) << "no flag: the scene's own choice";
  for (int stage = 1; stage <= keys::kStageCount; ++stage) {
    SCOPED_TRACE(stage);
    for (int s = 1; s <= keys::kStageCount; ++s) engine::Prefs::setInt(keys::isFromStageKey(s), s == stage ? 1 : 0);
    EXPECT_EQ(Loading::sceneFromFlags(), std::optional<std::string>(regions[stage - 1]));
  }
  engine::Prefs::setInt(keys::isFromStageKey(2), 1);  // several flags: the last one wins
  EXPECT_EQ(Loading::sceneFromFlags(), std::optional<std::string>("GamePlayRegion07new"));
}

TEST_F(RegionLoaderTest, TheLoadingSceneLoadsTheFlaggedRegionOrItsOwnChoice) {
  struct Case {
    int stage;  // 0: no flag
    const char* scene;
  } cases[] = {{4, "GamePlayRegion05new"}, {0, "GamePlayRegion01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    for (int s = 1; s <= keys::kStageCount; ++s) engine::Prefs::setInt(keys::isFromStageKey(s), s == c.stage ? 1 : 0);
    load("Loading");
    for (int i = 0; i < 30 && world.activeScene().name() == "Loading"; ++i) frame();
    EXPECT_EQ(world.activeScene().name(), c.scene);
  }
}

}  // namespace
