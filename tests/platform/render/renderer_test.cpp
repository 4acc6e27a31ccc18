// Renderers: their scene fields (the material record above all) and the
// line renderer's bounds.

#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/load_context.h"
#include "platform/scene/scene_file.h"
#include "support/world_fixture.h"

namespace {

using engine::Color;
using engine::LineRenderer;
using engine::MeshRenderer;
using engine::Vec3;
using nlohmann::json;

// Builds objects from inline JSON with the scene loader and checks the fields that arrive, or the
// message that refuses them. The constructor registers both renderer types first, because the
// loader finds a component by its type name. build() lets a LoadError through, and refusal() wraps
// it to turn that error into text. The warning test works on a live object in the world instead
// and reads the captured log.
class RendererTest : public test::WorldTest {
 protected:
  RendererTest() {
    engine::ComponentRegistry::global().add<MeshRenderer>();
    engine::ComponentRegistry::global().add<LineRenderer>();
  }

  // One object with one component of these fields, built as the scene loader builds it.
  std::unique_ptr<engine::GameObject> build(const std::string& type, json fields) {
    // fields is this function's own copy, so the added type does not reach the caller's record.
    fields["type"] = type;
    engine::LoadContext ctx("inline.json", &world.templates());
    return engine::scene_file::buildTemplate(json{{"name", "Thing"}, {"components", json::array({fields})}}, ctx);
  }

  // The refusal's message, or empty when the fields were accepted.
  std::string refusal(const std::string& type, json fields) {
    try {
      // The built object is dropped at once, as only the throw matters here. An exception other
      // than LoadError is not caught and fails the test.
      build(type, std::move(fields));
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(RendererTest, MeshRendererReadsItsMeshAndMaterialRecord) {
  auto thing = build("MeshRenderer", {{"mesh", "sphere"},
                                      {"material", {{"shader", "Unlit"}, {"color", "#FF000080"}, {"mainTexture", "textures/skin.png"}}}});
  const MeshRenderer& r = *thing->getComponent<MeshRenderer>();
  EXPECT_EQ(r.mesh, "sphere");
  ASSERT_NE(r.material, nullptr);
  EXPECT_EQ(r.material->shader, "Unlit");
  // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.5.
  EXPECT_EQ(r.material->color, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(r.material->mainTexture, "textures/skin.png");
}

TEST_F(RendererTest, MaterialMembersLeftOutOrNullKeepTheDefaults) {
  // The first record sets only a colour and the second is null. Both must still leave a material
  // in place, with the default shader and no texture.
  for (json material : {json::object({{"color", {0.5, 0.5, 0.5}}}), json(nullptr)}) {
    SCOPED_TRACE(material.dump());
    auto thing = build("MeshRenderer", {{"material", material}});
    const auto& m = thing->getComponent<MeshRenderer>()->material;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, "Standard");
    EXPECT_EQ(m->mainTexture, "");
  }
}

// A braced list holding a name and value pair becomes a JSON object, while the bare "Unlit" stays
// a string and so is refused as no object. The refused colour is named by its path inside the
// component, not just by its member.
TEST_F(RendererTest, BadMaterialsAreRefusedNamingWhere) {
  struct Case {
    json material;
    const char* mentions;
  } cases[] = {
      {{{"shadr", "Unlit"}}, "shadr"},
      {{{"color", "red"}}, "material/color"},
      {"Unlit", "expected an object"},
      {{{"mainTexture", 3}}, "mainTexture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material.dump());
    const std::string message = refusal("MeshRenderer", {{"material", c.material}});
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
  }
}

TEST_F(RendererTest, LineRendererReadsItsFields) {
  // The inner lists start with numbers, not names, so the JSON library makes them arrays. A colour
  // of three numbers gets alpha 1, and a fourth number sets it.
  auto thing = build("LineRenderer", {{"positions", {{0, 0, 0}, {1, 2, 3}}},
                                      {"useWorldSpace", false},
                                      {"startColor", {1, 0, 0}},
                                      {"endColor", {0, 0, 1, 0.5}},
                                      {"startWidth", 0.2},
                                      {"endWidth", 0.05},
                                      {"material", {{"shader", "Particles/Additive"}}}});
  const LineRenderer& line = *thing->getComponent<LineRenderer>();
  EXPECT_EQ(line.positions, (std::vector<Vec3>{{0, 0, 0}, {1, 2, 3}}));
  EXPECT_FALSE(line.useWorldSpace);
  EXPECT_EQ(line.startColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(line.endColor, (Color{0, 0, 1, 0.5f}));
  EXPECT_FLOAT_EQ(line.startWidth, 0.2f);
  EXPECT_FLOAT_EQ(line.endWidth, 0.05f);
  EXPECT_EQ(line.material->shader, "Particles/Additive");
}

TEST_F(RendererTest, SetPositionOutsideTheCountIsIgnoredWithOneWarning) {
  LineRenderer& line = world.createObject("Tracer").addComponent<LineRenderer>();
  // New positions start at the origin: position 0 is not set here, yet it is compared with (0, 0,
  // 0) below.
  line.setPositionCount(2);
  line.setPosition(1, {4, 5, 6});
  EXPECT_EQ(line.positions[1], Vec3(4, 5, 6));

  // With two positions the valid indices are 0 and 1, so 2 is the first one past the end.
  for (int index : {2, -1, 7}) line.setPosition(index, {9, 9, 9});
  EXPECT_EQ(line.positionCount(), 2) << "it grows nothing";
  EXPECT_EQ(line.positions, (std::vector<Vec3>{{0, 0, 0}, {4, 5, 6}}));
  const std::string& log = engine::log::captured();
  const auto first = log.find("\"Tracer\": position 2");
  ASSERT_NE(first, std::string::npos) << log;
  // first points at the quoted name inside the first warning, after its "LineRenderer on" part.
  // The search therefore skips that warning and would find only another one.
  EXPECT_EQ(log.find("LineRenderer on \"Tracer\"", first + 1), std::string::npos) << "warned once";
}

}  // namespace
