// The game's own scenes and templates, read as the game reads them: every
// name their data writes (click bindings, templates, clips, animator
// graphs) must resolve. New files under assets/ are picked up by
// themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/components.h"
#include "platform/core/json_parse.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/world.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = GRIMFIELD_ASSETS_DIR;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  return names;
}

class GameAssets : public testing::Test {
 protected:
  GameAssets() { app::registerComponents(); }

  // Builds the scene from `text` as a load would, without making it live;
  // the refusal, or empty.
  std::string build(const std::string& text, const fs::path& file) {
    return engine::scene_file::checkSceneText(text, file.string(), world.templates());
  }

  engine::World world{engine::WorldOptions{kAssets}};
};

TEST_F(GameAssets, EverySceneReadsWithEveryNameResolved) {
  const std::vector<std::string> scenes = namesIn(kAssets / "scenes");
  ASSERT_FALSE(scenes.empty());
  for (const std::string& name : scenes) {
    const fs::path file = kAssets / "scenes" / (name + ".json");
    std::string error;
    const auto text = engine::json_parse::readText(file, error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(build(*text, file), "") << name;
  }
}

TEST_F(GameAssets, EveryTemplateReadsWithEveryNameResolved) {
  const std::vector<std::string> templates = namesIn(kAssets / "templates");
  ASSERT_FALSE(templates.empty());
  for (const std::string& name : templates) {
    std::string error;
    EXPECT_TRUE(world.templates().get(name, error)) << name << ": " << error;
  }
}

// The battle scene as shipped, with one letter of one name changed.
TEST_F(GameAssets, ABattleSceneWithAMisspeltNameIsRefusedWithItsFileAndJsonPath) {
  const fs::path file = kAssets / "scenes" / "GamePlay.json";
  std::string error;
  const std::string original = engine::json_parse::readText(file, error).value_or("");
  ASSERT_FALSE(original.empty()) << error;
  struct Case {
    const char* member;  // the first one in the file gets a letter more after this
    const char* says;
  } cases[] = {
      {"\"operation\": \"", "/operation: "},
      {"\"component\": \"", "/component: "},
      {"\"graph\": \"", "/graph: animator graph "},
      {"\"round\": \"", "/round: template "},
      {"\"Standing_Fire_One_Shot1", "/clips/1: clip "},
  };
  for (const Case& c : cases) {
    std::string text = original;
    const auto at = text.find(c.member);
    ASSERT_NE(at, std::string::npos) << c.member;
    text.insert(at + std::string(c.member).size(), "x");
    const std::string refusal = build(text, file);
    EXPECT_TRUE(refusal.starts_with(file.string() + ": /objects/")) << refusal;
    EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
  }
}

}  // namespace
