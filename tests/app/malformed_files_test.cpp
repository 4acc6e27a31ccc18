// Every loader of outside data against the same three hostile files: a
// number no double holds, nesting far past any real file, bytes that are
// not UTF-8. Each is refused with its file, JSON path and reason, nothing
// of it is loaded, and the process goes on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/components.h"
#include "core/game_config.h"
#include "platform/anim/assets.h"
#include "platform/log/log.h"
#include "platform/render/mesh_data.h"
#include "platform/scene/world.h"
#include "platform/text/localization.h"

namespace fs = std::filesystem;

namespace {

// What a loader said about the file; nullopt when it took the file.
using Refusal = std::optional<std::string>;

// The log lines written while `load` ran, if it reports through the log.
Refusal refusalInLog(const std::function<bool()>& load) {
  engine::log::clearCaptured();
  if (load()) return std::nullopt;
  return engine::log::captured();
}

struct Loader {
  const char* kind;
  const char* file;  // under the assets folder
  // The file's text around one value, written where '@' stands.
  const char* around;
  // One level of nesting for the deep file, split where the next level goes.
  const char* open;
  const char* close;
  Refusal (*load)(engine::World& world, const fs::path& assets);
  const char* pathToValue;  // the JSON path of '@' in the messages
};

const Loader kLoaders[] = {
    {"scene", "scenes/Bad.json", R"({"objects": [{"name": "A", "children": [@]}]})", R"({"name": "a", "children": [)",
     "]}",
     [](engine::World& world, const fs::path&) -> Refusal { return world.loadSceneNow("Bad"); },
     "/objects/0/children/0"},
    {"template", "templates/Bad.json", R"({"name": "T", "children": [@]})", R"({"name": "a", "children": [)", "]}",
     [](engine::World& world, const fs::path&) -> Refusal {
       std::string error;
       if (world.templates().get("Bad", error)) return std::nullopt;
       return error;
     },
     "/children/0"},
    {"clip", "clips/Bad.json", R"({"length": 1, "curves": [@]})", "[", "]",
     [](engine::World& world, const fs::path&) {
       return refusalInLog([&] { return engine::AnimationAssets(world).clip("Bad") != nullptr; });
     },
     "/curves/0"},
    {"animator graph", "animators/Bad.json", R"({"states": [@]})", "[", "]",
     [](engine::World& world, const fs::path&) {
       return refusalInLog([&] { return engine::AnimationAssets(world).graph("Bad") != nullptr; });
     },
     "/states/0"},
    {"mesh", "meshes/Bad.json", R"({"positions": [@], "indices": []})", "[", "]",
     [](engine::World&, const fs::path& assets) -> Refusal {
       const auto read = engine::render::readMeshFile(assets / "meshes/Bad.json");
       if (read.error.empty()) return std::nullopt;
       EXPECT_TRUE(read.mesh.vertices.empty());
       return read.error;
     },
     "/positions/0"},
    {"text table", "text/en.json", R"({"Greeting": @})", "[", "]",
     [](engine::World&, const fs::path& assets) {
       // The other languages are missing too; only what is said of en.json counts.
       Refusal said = refusalInLog([&] { return engine::Localization::load(assets / "text"); });
       EXPECT_EQ(engine::Localization::text("Greeting"), "Greeting") << "nothing of the table is used";
       return said;
     },
     "/Greeting"},
    {"configuration", "config/game.json", R"({"missions": @})", "[", "]",
     [](engine::World&, const fs::path&) {
       return refusalInLog([] { return game_config::readFile("game").has_value(); });
     },
     "/missions"},
};

struct Hostile {
  const char* name;
  std::string (*value)(const Loader&);
  const char* reason;
  bool exactPath;  // the deep file's path is shortened in the middle
};

constexpr int kDeep = 20000;

const Hostile kHostiles[] = {
    {"TooLargeForADouble", [](const Loader&) { return std::string("1e400"); }, "number overflow", true},
    {"NestedTwentyThousandDeep",
     [](const Loader& l) {
       std::string deep;
       for (int i = 0; i < kDeep; ++i) deep += l.open;
       for (int i = 0; i < kDeep; ++i) deep += l.close;
       return deep;
     },
     "nested deeper than", false},
    {"NotUtf8", [](const Loader&) { return std::string("\"caf\xC3\x28 \xFF\""); }, "ill-formed UTF-8", true},
};

// A fresh assets folder of hostile files.
class HostileAssets : public testing::Test {
 protected:
  HostileAssets() { app::registerComponents(); }
  ~HostileAssets() override {
    engine::Localization::load(fs::path(GRIMFIELD_ASSETS_DIR) / "text");
    fs::remove_all(assets_);
  }
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path file = assets_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  const fs::path assets_ = fs::temp_directory_path() / ("grimfield-malformed-" + std::to_string(::getpid()));
};

class MalformedFile : public HostileAssets, public testing::WithParamInterface<std::tuple<Loader, Hostile>> {};

TEST_P(MalformedFile, IsRefusedWithFileJsonPathAndReasonAndTheProcessGoesOn) {
  const auto& [loader, hostile] = GetParam();
  std::string text = loader.around;
  text.replace(text.find('@'), 1, hostile.value(loader));
  const fs::path file = write(loader.file, text);

  engine::World world{engine::WorldOptions{assets_}};
  const Refusal said = loader.load(world, assets_);
  ASSERT_TRUE(said.has_value()) << loader.kind << " took the file";
  const std::string where = file.string() + ": " + (hostile.exactPath ? std::string(loader.pathToValue) + ":" : "/");
  EXPECT_NE(said->find(where), std::string::npos) << "expected " << where << " in: " << *said;
  EXPECT_NE(said->find(hostile.reason), std::string::npos) << *said;
}

std::string caseName(const testing::TestParamInfo<std::tuple<Loader, Hostile>>& info) {
  std::string kind = std::get<0>(info.param).kind;
  std::erase(kind, ' ');
  return kind + "_" + std::get<1>(info.param).name;
}

// Each file stays within the JSON depth, but copies of templates inside
// templates nest on: the objects' depth is bounded across them.
TEST_F(HostileAssets, ObjectsNestedThroughTemplateCopiesAreBoundedToo) {
  auto nested = [](int levels, const std::string& innermost) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "a", "children": [)";
    text += innermost;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
  };
  write("templates/Inner.json", nested(40, R"({"name": "core"})"));
  write("templates/Outer.json", nested(40, R"({"template": "Inner"})"));
  write("scenes/Deep.json", R"({"objects": [{"template": "Outer"}]})");

  engine::World world{engine::WorldOptions{assets_}};
  const auto refusal = world.loadSceneNow("Deep");
  ASSERT_TRUE(refusal.has_value()) << "the scene was built";
  EXPECT_NE(refusal->find("objects nest more than 64 levels deep"), std::string::npos) << *refusal;
  EXPECT_EQ(world.activeScene().name(), "Untitled");
}

INSTANTIATE_TEST_SUITE_P(Loaders, MalformedFile, testing::Combine(testing::ValuesIn(kLoaders), testing::ValuesIn(kHostiles)),
                         caseName);

}  // namespace
