// The GUI pass: commands in the order drawn, a fresh list every frame,
// no set-up, and no allocation in a steady frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/allocation_counter.h"
#include "platform/gui/gui.h"
#include "platform/scene/reflect.h"
#include "support/world_fixture.h"

namespace {

using engine::Color;
using engine::GUI::DrawCommand;
using Kind = engine::GUI::DrawCommand::Kind;

// Draws whatever `paint` draws, from OnGUI.
class Painter : public engine::Component {
  // The macro declares staticType() and reflect(), which are defined below the class.
  ENGINE_COMPONENT(Painter, engine::Component)
  std::function<void()> paint;
  void OnGUI() override {
    // Calling an empty std::function throws, and a painter exists for a moment before its callback
    // is set.
    if (paint) paint();
  }
};

inline const engine::TypeInfo& Painter::staticType() {
  // A local static: the type's description is built on the first call and shared by later ones.
  static const engine::TypeInfo info = engine::TypeInfo::build<Painter>("Painter");
  return info;
}
inline void Painter::reflect(engine::Reflector<Painter>&) {}

// What a frame's commands say, one line each, to compare as a list.
std::vector<std::string> describe(std::span<const DrawCommand> commands) {
  std::vector<std::string> out;
  // Kinds other than Texture are written as "quad", text included, so this suits lists without
  // text. Positions and sizes lose their fractions, and colours are left out, which is why tests
  // check those separately.
  for (const DrawCommand& c : commands)
    out.push_back((c.kind == Kind::Texture ? "texture " + c.texture : std::string("quad")) + " at " +
                  std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y)) + " " +
                  std::to_string(static_cast<int>(c.width)) + "x" + std::to_string(static_cast<int>(c.height)));
  return out;
}

using Lines = std::vector<std::string>;

class GuiPassTest : public test::WorldTest {
 protected:
  // The callbacks capture the test's locals by reference, so they may run just while the test body
  // does, that is, inside its step() calls.
  Painter& painter(std::string name, std::function<void()> paint) {
    Painter& p = world.createObject(std::move(name)).addComponent<Painter>();
    p.paint = std::move(paint);
    return p;
  }
};

TEST_F(GuiPassTest, RecordsEveryDrawOfTheFrameInOrderAndStartsAfreshEachFrame) {
  int frame = 0;
  std::vector<engine::GUI::EventType> seen;
  painter("Hud", [&] {
    // Recorded before the early return, so the frame that draws nothing is counted too.
    seen.push_back(engine::GUI::currentEvent().type);
    if (frame == 2) return;
    engine::GUI::drawTexture(10, 20, 64, 32, "textures/ui/crosshair.png");
    if (frame == 0) engine::GUI::drawQuad(0, 0, 1280, 40, Color{0, 0, 0, 0.5f});
  });
  painter("Overlay", [&] {
    // Hud was created first, so its commands are expected ahead of this one, even when both draw
    // in the same frame.
    if (frame == 0) engine::GUI::drawTexture(600, 300, 80, 80, "textures/ui/blood.png", Color{1, 0, 0, 1});
  });

  step();
  EXPECT_EQ(describe(engine::GUI::commands()), (Lines{"texture textures/ui/crosshair.png at 10,20 64x32",
                                                      "quad at 0,0 1280x40",
                                                      "texture textures/ui/blood.png at 600,300 80x80"}));
  EXPECT_EQ(engine::GUI::commands()[1].color, (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(engine::GUI::commands()[2].color, (Color{1, 0, 0, 1}));

  frame = 1;
  step();
  EXPECT_EQ(describe(engine::GUI::commands()), (Lines{"texture textures/ui/crosshair.png at 10,20 64x32"}));

  frame = 2;
  step();
  EXPECT_TRUE(engine::GUI::commands().empty()) << "a frame that draws nothing shows nothing";
  // Three steps, three entries: one OnGUI call per frame, each for a repaint.
  EXPECT_EQ(seen, std::vector(3, engine::GUI::EventType::Repaint));
}

TEST_F(GuiPassTest, WorksWithoutSetUpAndDropsDrawsMadeBeforeTheFramesPass) {
  EXPECT_TRUE(engine::GUI::commands().empty()) << "nothing drawn in this world yet";
  // Drawn with no step before it and outside OnGUI, yet it has to be recorded.
  engine::GUI::drawQuad(1, 2, 3, 4, Color{});
  EXPECT_EQ(describe(engine::GUI::commands()), (Lines{"quad at 1,2 3x4"})) << "the first call makes the pass";

  auto& early = probeOn("Early");
  early.onHook = [](test::Probe&, std::string_view hook) {
    // Update comes before the GUI pass within a step, and starting the pass empties the list.
    if (hook == "Update") engine::GUI::drawQuad(9, 9, 9, 9, Color{});
  };
  step();
  EXPECT_TRUE(engine::GUI::commands().empty()) << "an Update draw is gone once the frame's pass starts";
}

TEST_F(GuiPassTest, DrawsDuringAnInputEventAreIgnored) {
  // Starts a pass by hand with an input event: OnGUI code may issue the same draw calls for it,
  // but they must not show up as commands.
  engine::GUI::beginPass(engine::GUI::Event{engine::GUI::EventType::MouseDown, {5, 6}});
  engine::GUI::drawQuad(1, 2, 3, 4, Color{});
  EXPECT_EQ(engine::GUI::currentEvent().type, engine::GUI::EventType::MouseDown);
  EXPECT_EQ(engine::GUI::currentEvent().mousePosition, engine::Vec2(5, 6));
  EXPECT_TRUE(engine::GUI::commands().empty());

  // A default event starts a pass that records again, so the quad ignored above is now kept.
  engine::GUI::beginPass(engine::GUI::Event{});
  engine::GUI::drawQuad(1, 2, 3, 4, Color{});
  EXPECT_EQ(engine::GUI::commands().size(), 1u);
}

TEST_F(GuiPassTest, SteadyFramesAllocateNothing) {
  painter("Hud", [] {
    // The names are long on purpose: short strings can fit inside std::string itself, so a list
    // that rebuilt its strings every frame might go unnoticed.
    engine::GUI::drawTexture(0, 0, 32, 32, "textures/ui/a_rather_long_texture_name.png");
    engine::GUI::drawQuad(0, 0, 10, 10, Color{});
    engine::GUI::drawTexture(0, 0, 32, 32, "textures/ui/another_long_texture_name.png");
    engine::GUI::drawText(0, 0, 200, 40, "Kills 3 of a rather long target", {.size = 28});
  });
  step(3);  // warm up: the pool and its strings grow once
  long allocations = 0;
  {
    test::AllocationCounter counter;
    // Counts ten whole world frames, not just the GUI calls, so an allocation anywhere in the step
    // fails the test.
    step(10);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  // Shows that the frames really drew, and that 13 of them left one frame's four commands and not
  // a growing list.
  EXPECT_EQ(engine::GUI::commands().size(), 4u);
}

// Slots are reused from frame to frame: what one frame's text or fill set
// must not leak into the next frame's command in the same slot.
TEST_F(GuiPassTest, TextAndFilledTexturesCarryTheirOwnFieldsOnly) {
  int frame = 0;
  painter("Hud", [&] {
    if (frame == 0) {
      engine::GUI::drawText(5, 6, 300, 40, "Kills 3/8", {.font = "fonts/DejaVuSans.ttf", .size = 28,
                                                        .anchor = engine::GUI::TextAnchor::MiddleCenter});
      // Above the range of 0 to 1, so 1.7 must be stored as 1; the second frame's -0.5 must become
      // 0.
      engine::GUI::drawTexture(0, 0, 100, 10, "sprites/bar.png", Color{}, {.amount = 1.7f});
    } else {
      // Lands in the slot that held the text command, so the text, font and kind left there must
      // be reset, and the amount must be the default 1.
      engine::GUI::drawTexture(0, 0, 100, 10, "sprites/bar.png");
      engine::GUI::drawTexture(0, 0, 100, 10, "sprites/ring.png", Color{},
                               {.method = engine::GUI::FillMethod::Radial360, .amount = -0.5f, .clockwise = false});
    }
  });
  step();
  // Checked before the next step, because that step writes its commands into the same slots.
  const auto first = engine::GUI::commands();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].kind, Kind::Text);
  EXPECT_EQ(first[0].text, "Kills 3/8");
  EXPECT_EQ(first[0].font, "fonts/DejaVuSans.ttf");
  EXPECT_EQ(first[0].fontSize, 28);
  EXPECT_EQ(first[0].anchor, engine::GUI::TextAnchor::MiddleCenter);
  EXPECT_EQ(first[1].fillAmount, 1) << "clamped";

  frame = 1;
  step();
  const auto second = engine::GUI::commands();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].kind, Kind::Texture);
  EXPECT_TRUE(second[0].text.empty());
  EXPECT_TRUE(second[0].font.empty());
  EXPECT_EQ(second[0].fillAmount, 1);
  EXPECT_EQ(second[1].fillMethod, engine::GUI::FillMethod::Radial360);
  EXPECT_EQ(second[1].fillAmount, 0) << "clamped";
  EXPECT_FALSE(second[1].fillClockwise);
}

}  // namespace
