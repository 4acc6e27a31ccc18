// The region loader: the stage flags choose the region scene.

#include <optional>
#include <string>

#include "core/keys.h"
#include "menus/stage/region_loader.h"
#include "platform/ui/widgets.h"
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

// What the strip calls a stage is where its battle is fought: the loader
// sends stages 4 and 5 to each other's scene names.
TEST_F(RegionLoaderTest, EachStageButtonNamesTheRegionItsBattleIsFoughtIn) {
  struct Case {
    int stage;
    const char* caption;
    const char* landmark;  // a prop only that region has
  } cases[] = {{1, "Farm", "Region/Barn1"},           {2, "Town Square", "Region/Fountain"},
               {3, "Forest Road", "Region/Road"},     {4, "Graveyard", "Region/Chapel"},
               {5, "Industrial Yard", "Region/Silo"}, {6, "Harbour", "Region/Warehouse"},
               {7, "Ruins at Night", "Region/Pillar1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    load("Menu");
    // The strip's panel is hidden until Play.
    engine::Transform* caption = object("Canvas/Panels/Main")->transform().find(
        "LevelsPanel/LevelsScrollView/Strip/" + std::to_string(c.stage) + "/Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(caption->gameObject().getComponent<engine::ui::Text>()->text.find(c.caption), std::string::npos);
    for (int s = 1; s <= keys::kStageCount; ++s) engine::Prefs::setInt(keys::isFromStageKey(s), s == c.stage ? 1 : 0);
    load(*Loading::sceneFromFlags());
    EXPECT_NE(engine::GameObject::find(c.landmark), nullptr);
  }
}

}  // namespace
