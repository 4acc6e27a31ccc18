// The OpenGL renderer, drawn for real (Mesa under the offscreen driver or
// Xvfb) and read back pixel by pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "platform/input/joystick.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/gui/gui.h"
#include "platform/render/lighting.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/device/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/text/localization.h"
#include "support/gl_context.h"
#include "support/world_fixture.h"
#include "platform/render/allocation_counter.h"  // tests/platform/render

namespace {

using engine::Color;
using engine::Vec3;
using engine::render::Image;

// Draws small scenes through the GL renderer and judges the result by single pixels, pixel counts,
// the captured log or the renderer's statistics. The fixture's camera keeps its default pose,
// looking along +Z, and paints blue wherever nothing covers the background. A test places its
// objects, calls step() to run a world frame, then draw() to render and read back. GUI calls
// belong between those two, because the step begins a fresh GUI list and would drop earlier ones.
// Several tests change a setting and draw again without a step, so the renderer has to read such
// values when it draws.
constexpr Color kBackground{0.0f, 0.0f, 1.0f, 1};

// Wanted channels on the 0 to 255 scale, held as int so that a difference can go below zero.
struct Rgb {
  int r, g, b;
};

::testing::AssertionResult near(const Image::Pixel& p, Rgb want, int tolerance = 2) {
  // Each channel has to be within the tolerance by itself; alpha is not compared.
  if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance && std::abs(p.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel is (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << "), wanted ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

class GlRendererTest : public test::WorldTest {
 protected:
  GlRendererTest() {
    camera = &world.createObject("Camera").addComponent<engine::Camera>();
    camera->backgroundColor = kBackground;
  }
  // The language is static state, so a test that switches it would change which font face later
  // tests draw with.
  ~GlRendererTest() override { engine::Localization::setLanguage("en"); }

  // The shape's name also serves as the object's name. Each call makes a material of its own, so
  // changing one mesh's colour leaves the others alone.
  engine::MeshRenderer& mesh(const std::string& shape, Vec3 position, Color color, std::string shader = "Unlit") {
    engine::GameObject& o = world.createObject(shape);
    o.transform().setPosition(position);
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = shape;
    r.material = engine::makeMaterial(std::move(shader));
    r.material->color = color;
    return r;
  }

  Image draw() {
    renderer->render(world);
    return renderer->readFrame();
  }

  static int w() { return engine::Screen::width(); }
  static int h() { return engine::Screen::height(); }

  engine::Camera* camera = nullptr;
  // Taken once per fixture, hence once per test. As a member of the derived class it is destroyed
  // before the world in the base.
  std::unique_ptr<engine::GlRenderer> renderer = test::GlContext::freshRenderer();
};

TEST_F(GlRendererTest, AnUnlitMeshShowsItsMaterialColourOverTheBackground) {
  REQUIRE_GL();
  mesh("cube", {0, 0, 3}, {1, 0, 0, 1});
  step();
  const Image frame = draw();
  EXPECT_TRUE(near(frame.at(w() / 2, h() / 2), {255, 0, 0}));
  EXPECT_TRUE(near(frame.at(5, 5), {0, 0, 255}));
}

TEST_F(GlRendererTest, TheSunLightsTheFacesTurnedTowardIt) {
  REQUIRE_GL();
  mesh("cube", {0, 0, 3}, {1, 1, 1, 1}, "Standard");
  auto& sun = world.createObject("Sun").addComponent<engine::Light>();
  step();
  // No step follows the change of rotation, so the light's direction must be taken from its
  // transform at draw time.
  sun.transform().setRotation(engine::quatFromEuler({0, 0, 0}));  // shines along +Z, onto the face we see
  const auto lit = draw().at(w() / 2, h() / 2);
  sun.transform().setRotation(engine::quatFromEuler({0, 180, 0}));  // shines at the far side
  const auto shaded = draw().at(w() / 2, h() / 2);
  // The two readings are compared with each other because the exact shade depends on the lighting
  // formula; a margin of 60 proves that the direction matters.
  EXPECT_GT(lit.r, shaded.r + 60);
  EXPECT_GT(shaded.r, 30) << "ambient light still reaches a face away from the sun";
}

TEST_F(GlRendererTest, FogTurnsFarMeshesIntoTheFogColour) {
  REQUIRE_GL();
  mesh("cube", {0, 0, 2}, {1, 0, 0, 1});
  auto& settings = world.createObject("Settings").addComponent<engine::RenderSettings>();
  settings.fogColor = {0, 1, 0, 1};
  // Fog is complete from 1 unit on, so the cube at 2 must lose all its red. Switching fog off
  // below brings the red back and shows that nothing else coloured it.
  settings.fogStartDistance = 0.5f;
  settings.fogEndDistance = 1.0f;
  step();
  EXPECT_TRUE(near(draw().at(w() / 2, h() / 2), {0, 255, 0}));
  settings.fog = false;
  EXPECT_TRUE(near(draw().at(w() / 2, h() / 2), {255, 0, 0}));
}

// Where the panorama's two edges meet (behind the start view) no column
// stands out from its neighbours.
TEST_F(GlRendererTest, TheSkyPanoramaWrapsAroundWithoutASeam) {
  REQUIRE_GL();
  auto& settings = world.createObject("Settings").addComponent<engine::RenderSettings>();
  settings.skyTexture = "textures/sky.png";
  struct View {
    float pitch, yaw;  // degrees: looking up, with the wrap near the middle
  } views[] = {{-10, 180.13f}, {-30, 179.71f}, {-60, 180.37f}};
  for (const View& v : views) {
    const float pitch = v.pitch;
    // A yaw near 180 degrees turns the view to where the edges meet. The differing fractions move
    // the seam against the pixel columns, so one lucky alignment can't hide it.
    camera->transform().setEulerAngles({v.pitch, v.yaw, 0});
    step();
    const Image frame = draw();
    const int y = h() / 3;
    int worst = 0, worstX = 0;
    // The first and last columns are left out because each column is compared with both its
    // neighbours.
    for (int x = 1; x + 1 < w(); ++x) {
      const auto l = frame.at(x - 1, y), m = frame.at(x, y), r = frame.at(x + 1, y);
      for (auto [a, b, c] : {std::tuple{l.r, m.r, r.r}, std::tuple{l.g, m.g, r.g}, std::tuple{l.b, m.b, r.b}}) {
        // Measures how far the middle pixel is from the mean of its neighbours. A smooth ramp 100,
        // 110, 120 gives 0 and a stray column 100, 130, 100 gives 30, so the sky's own gradients
        // don't count.
        const int off = std::abs(2 * int(b) - int(a) - int(c)) / 2;
        if (off > worst) worst = off, worstX = x;
      }
    }
    EXPECT_LE(worst, 6) << "pitch " << pitch << ": the column at x " << worstX << " stands out";
  }
}

TEST_F(GlRendererTest, AdditiveMaterialsAddToWhatIsBehindThem) {
  REQUIRE_GL();
  camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
  mesh("quad", {0, 0, 2}, {0.5f, 0, 0, 1}, "Particles/Additive");
  step();
  // The background gives 0.2 * 255 = 51 in each channel and the quad adds 0.5 * 255 = 127.5 to
  // red, about 178. Ordinary blending at alpha 1 would leave no green or blue.
  EXPECT_TRUE(near(draw().at(w() / 2, h() / 2), {178, 51, 51}, 3));
}

TEST_F(GlRendererTest, SeeThroughMaterialsBlendByTheirAlpha) {
  REQUIRE_GL();
  camera->backgroundColor = {0, 0, 0, 1};
  // The shader is still Unlit: an alpha below 1 in the colour is what makes the material blend.
  // Half white over black is 0.5 * 255, about 128.
  mesh("quad", {0, 0, 2}, {1, 1, 1, 0.5f});
  step();
  EXPECT_TRUE(near(draw().at(w() / 2, h() / 2), {128, 128, 128}, 3));
}

TEST_F(GlRendererTest, AMeshThatCannotBeReadDrawsAsACubeWithOneWarning) {
  REQUIRE_GL();
  // Two meshes with the same bad name in two frames give four occasions to warn, and the log may
  // hold just one warning.
  mesh("no_such_mesh", {0, 0, 3}, {1, 0, 0, 1});
  mesh("no_such_mesh", {0, 0, 3}, {1, 0, 0, 1});
  step();
  const Image frame = draw();
  draw();
  EXPECT_TRUE(near(frame.at(w() / 2, h() / 2), {255, 0, 0}));
  const std::string& log = engine::log::captured();
  const auto first = log.find("\"no_such_mesh\" draws as a cube");
  ASSERT_NE(first, std::string::npos);
  // Searching on from just past the first hit finds a repeat, if there is one.
  EXPECT_EQ(log.find("\"no_such_mesh\" draws as a cube", first + 1), std::string::npos);
}

TEST_F(GlRendererTest, ACameraDrawsOnlyInsideItsViewportRect) {
  REQUIRE_GL();
  camera->rect = {0, 0, 0.5f, 1};
  step();
  const Image frame = draw();
  EXPECT_TRUE(near(frame.at(w() / 4, h() / 2), {0, 0, 255}));
  // The right half belongs to no camera's rect, so it shows black and not the camera's blue.
  EXPECT_TRUE(near(frame.at(3 * w() / 4, h() / 2), {0, 0, 0}));
}

TEST_F(GlRendererTest, ALineRendererDrawsARibbonAlongItsPoints) {
  REQUIRE_GL();
  auto& line = world.createObject("Line").addComponent<engine::LineRenderer>();
  line.material = engine::makeMaterial("Unlit");
  line.positions = {{-1, 0, 3}, {1, 0, 3}};
  line.startWidth = line.endWidth = 0.2f;
  line.startColor = line.endColor = {1, 1, 0, 1};
  step();
  const Image frame = draw();
  EXPECT_TRUE(near(frame.at(w() / 2, h() / 2), {255, 255, 0}));
  // A spot 60 pixels above the middle is off the ribbon, which shows that its width is limited and
  // not just that something yellow was drawn.
  EXPECT_TRUE(near(frame.at(w() / 2, h() / 2 - 60), {0, 0, 255}));
}

// --- the GUI list ------------------------------------------------------------------

TEST_F(GlRendererTest, GuiQuadsAndTintedSpritesKeepTheirExactColour) {
  REQUIRE_GL();
  step();
  // Queued after the step, which would otherwise clear it, and before draw(), which renders the
  // list.
  engine::GUI::drawQuad(0, 0, 40, 30, {1, 0, 1, 1});
  engine::GUI::drawTexture(100, 100, 64, 64, "sprites/crosshair.png", {0, 1, 0, 1});
  const Image frame = draw();
  EXPECT_TRUE(near(frame.at(10, 10), {255, 0, 255}, 0)) << "GUI y runs down from the top of the frame";
  // Row 40 is past the quad's 30 rows, so the background must show unchanged.
  EXPECT_TRUE(near(frame.at(10, 40), {0, 0, 255}, 0));
  EXPECT_TRUE(near(frame.at(143, 132), {0, 255, 0}, 0)) << "the crosshair's ring takes the tint as it is";
}

struct FillCase {
  const char* name;
  engine::GUI::Fill fill;
  int filledX, filledY, emptyX, emptyY;  // pixels inside a 100 x 100 box at (200, 200)
};

TEST_F(GlRendererTest, FilledTexturesShowOnlyTheirPart) {
  REQUIRE_GL();
  using engine::GUI::FillMethod;
  // The third Fill value picks the edge to start from. Vertical 0.3 from the bottom covers rows 70
  // to 100 of the box, so (50, 90) is filled and (50, 50) is not. A clockwise quarter covers the
  // top right; three quarters leave just the top left empty. The samples keep clear of the
  // borders, which allows a tolerance of 0.
  const FillCase cases[] = {
      {"horizontal from the left", {FillMethod::Horizontal, 0.5f, 0}, 20, 50, 80, 50},
      {"horizontal from the right", {FillMethod::Horizontal, 0.5f, 1}, 80, 50, 20, 50},
      {"vertical from the bottom", {FillMethod::Vertical, 0.3f, 0}, 50, 90, 50, 50},
      {"vertical from the top", {FillMethod::Vertical, 0.3f, 1}, 50, 10, 50, 50},
      {"radial quarter, clockwise from the top", {FillMethod::Radial360, 0.25f, 0, true}, 75, 25, 25, 25},
      {"radial quarter, the other way", {FillMethod::Radial360, 0.25f, 0, false}, 25, 25, 75, 25},
      {"radial three quarters", {FillMethod::Radial360, 0.75f, 0, true}, 25, 75, 25, 25},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's texture, whose filled part could otherwise cover this case's empty
    // sample.
    step();
    engine::GUI::drawTexture(200, 200, 100, 100, "", {1, 1, 1, 1}, c.fill);
    const Image frame = draw();
    EXPECT_TRUE(near(frame.at(200 + c.filledX, 200 + c.filledY), {255, 255, 255}, 0));
    EXPECT_TRUE(near(frame.at(200 + c.emptyX, 200 + c.emptyY), {0, 0, 255}, 0));
  }
}

TEST_F(GlRendererTest, AMissingSpriteDrawsAsATintedQuadWithOneWarning) {
  REQUIRE_GL();
  step();
  engine::GUI::drawTexture(0, 0, 50, 50, "sprites/not_there.png", {1, 0.5f, 0, 1});
  const Image frame = draw();
  // The second frame asks for the same sprite again, so a warning given once per frame would
  // appear twice in the log.
  step();
  engine::GUI::drawTexture(0, 0, 50, 50, "sprites/not_there.png", {1, 0.5f, 0, 1});
  draw();
  EXPECT_TRUE(near(frame.at(25, 25), {255, 128, 0}, 1));
  const std::string& log = engine::log::captured();
  const auto first = log.find("not_there.png");
  ASSERT_NE(first, std::string::npos);
  // The search starts at the file's name, so the explanation has to follow it in the log.
  EXPECT_NE(log.find("tinted quad", first), std::string::npos);
  EXPECT_EQ(log.find("not_there.png", first + 1), std::string::npos);
}

// Where pixels of exactly `colour` lie in the frame: their count and centre.
struct Ink {
  int count = 0;
  double x = 0, y = 0;
};

// Sums the positions of the matching pixels and divides by their number. The match is exact, so
// the blended pixels on a glyph's edge are left out.
Ink inkOf(const Image& frame, Rgb colour) {
  Ink ink;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (const auto p = frame.at(x, y); p.r == colour.r && p.g == colour.g && p.b == colour.b) {
        ++ink.count;
        ink.x += x;
        ink.y += y;
      }
  // With no match the centre stays at (0, 0) and the division by zero is avoided, so callers
  // should check the count first.
  if (ink.count) ink.x /= ink.count, ink.y /= ink.count;
  return ink;
}

TEST_F(GlRendererTest, TextIsDrawnInItsColourWhereItsAnchorPutsIt) {
  REQUIRE_GL();
  using engine::GUI::TextAnchor;
  const auto inkFor = [&](TextAnchor anchor) {
    step();
    // The box spans x 100 to 700 and y 100 to 400, so its middle is (400, 250).
    engine::GUI::drawText(100, 100, 600, 300, "Kills 3/10", {.size = 40, .anchor = anchor, .color = {1, 1, 0, 1}});
    return inkOf(draw(), {255, 255, 0});
  };
  const Ink upperLeft = inkFor(TextAnchor::UpperLeft), lowerRight = inkFor(TextAnchor::LowerRight);
  const Ink middle = inkFor(TextAnchor::MiddleCenter);
  // Has to stop the test when it fails: with no ink the centre is (0, 0), which would satisfy both
  // upper-left checks below.
  ASSERT_GT(upperLeft.count, 200);
  EXPECT_LT(upperLeft.x, 350);
  EXPECT_LT(upperLeft.y, 160);
  EXPECT_GT(lowerRight.x, 450);
  EXPECT_GT(lowerRight.y, 340);
  // The slack is there because the mean of the ink is not the middle of the text line: the glyphs
  // differ in weight and height.
  EXPECT_NEAR(middle.x, 400, 30);
  EXPECT_NEAR(middle.y, 250, 20);
}

TEST_F(GlRendererTest, JapaneseAndChineseTextEachGetTheirOwnFace) {
  REQUIRE_GL();
  // U+76F4 is written differently in Japan and in China.
  const auto drawn = [&](const char* language) {
    engine::Localization::setLanguage(language);
    step();
    engine::GUI::drawText(0, 0, 400, 200, "\xE7\x9B\xB4", {.size = 120, .color = {1, 1, 1, 1}});
    return draw();
  };
  const Image japanese = drawn("ja"), chinese = drawn("zh-CN"), english = drawn("en");
  EXPECT_GT(inkOf(japanese, {255, 255, 255}).count, 500);
  EXPECT_GT(inkOf(chinese, {255, 255, 255}).count, 500);
  // Compares the whole frames. Character, place, size and colour are the same in both, so a
  // difference comes from the face that the language selects.
  EXPECT_NE(japanese.rgba, chinese.rgba);
  EXPECT_GT(inkOf(english, {255, 255, 255}).count, 500) << "Latin text falls back to a CJK face for CJK characters";
}

TEST_F(GlRendererTest, EnabledJoysticksDrawTheirRingAndKnobUnderTheGuiList) {
  REQUIRE_GL();
  auto& stick = world.createObject("Stick").addComponent<engine::input::Joystick>();
  step();
  // The view is kept as a copy, so its coordinates can still be used after the stick is disabled.
  const engine::input::JoystickView v = stick.view();
  ASSERT_TRUE(v.visible);
  engine::GUI::drawQuad(v.baseCentre.x - 2, v.baseCentre.y - 2, 4, 4, {1, 0, 0, 1});
  const Image frame = draw();
  // Sampled 8 pixels to the side, because the 4 x 4 red quad would cover the knob's middle if the
  // knob rests on the base's centre.
  const auto knob = frame.at(static_cast<int>(v.knob.x) + 8, static_cast<int>(v.knob.y));
  EXPECT_GT(knob.r, 60) << "the pale, half see-through knob over the blue background";
  EXPECT_NEAR(knob.r, knob.g, 4) << "grey, not tinted";
  EXPECT_TRUE(near(frame.at(static_cast<int>(v.baseCentre.x), static_cast<int>(v.baseCentre.y)), {255, 0, 0}, 0))
      << "the GUI list draws over the joysticks";
  stick.setEnabled(false);
  step();
  // The step also cleared the red quad, so with the stick disabled the plain background must be
  // back exactly.
  EXPECT_TRUE(near(draw().at(static_cast<int>(v.knob.x) + 8, static_cast<int>(v.knob.y)), {0, 0, 255}, 0));
}

TEST_F(GlRendererTest, TheOverlayTextSitsOverEverythingOnTheLeftEdgeUntilCleared) {
  REQUIRE_GL();
  const auto drawn = [&] {
    step();
    // A white quad over the whole frame hides the scene and gives the overlay something to be seen
    // against: darkening or yellow must come from a later draw.
    engine::GUI::drawQuad(0, 0, static_cast<float>(w()), static_cast<float>(h()), {1, 1, 1, 1});
    return draw();
  };
  renderer->setOverlayText("60.0 fps  16.67 ms/frame\nlogic 1.00  physics 0.50  render 5.00 ms");
  const Image with = drawn();
  // Read while the text is still set; the same box then tells where to look in both frames.
  const auto box = renderer->overlayBox();
  EXPECT_LT(box.x, 20);
  EXPECT_NEAR(box.y, h() / 3.0f, 1) << "a third of the way down";
  renderer->setOverlayText("");
  const Image without = drawn();
  // Two pixels inside the corner, so that the sample falls on the box and not on its border or the
  // first glyph.
  const int cornerX = static_cast<int>(box.x) + 2, cornerY = static_cast<int>(box.y) + 2;
  EXPECT_LT(with.at(cornerX, cornerY).r, 160) << "a dark box behind the figures, over the GUI";
  int yellow = 0;  // glyph pixels: the figures' pale yellow, partly covered at the edges
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
      if (const auto p = with.at(x, y); p.r > 200 && p.g > 200 && p.b < 170) ++yellow;
  EXPECT_GT(yellow, 100) << "the figures in their yellow";
  EXPECT_TRUE(near(without.at(cornerX, cornerY), {255, 255, 255}, 0));
}

TEST_F(GlRendererTest, SteadyFramesDrawWithoutAllocating) {
  REQUIRE_GL();
  mesh("cube", {0, 0, 3}, {1, 0, 0, 1}, "Standard");
  mesh("sphere", {1, 0, 4}, {0, 1, 0, 0.5f});
  auto& line = world.createObject("Line").addComponent<engine::LineRenderer>();
  line.positions = {{-1, 0, 3}, {0, 1, 3}, {1, 0, 3}};
  // Calls render() directly because draw() also reads the frame back into an Image. The contents
  // vary on purpose: lit and see-through meshes, a line, text, a lacking font and a partly filled
  // sprite.
  const auto frame = [&] {
    engine::GUI::drawText(10, 10, 400, 50, "Kills 3 of 10, a steady line", {.size = 28});
    engine::GUI::drawText(10, 60, 400, 50, "A font the game lacks", {.font = "fonts/not_there.ttf", .size = 20});
    engine::GUI::drawTexture(10, 60, 64, 64, "sprites/fire.png", {1, 1, 1, 1}, {engine::GUI::FillMethod::Radial360, 0.6f});
    renderer->render(world);
  };
  // The first frames may allocate for what they load and for buffers that grow, so they run before
  // the counting.
  for (int i = 0; i < 3; ++i) {
    step();
    frame();
  }
  // The step stays outside the counted block, so what is measured is the GUI calls and the
  // rendering.
  step();
  long allocations = 0;
  {
    // The count is copied out while the counter lives, and the block closes before the
    // expectation, so gtest's own allocations aren't counted.
    test::AllocationCounter counter;
    frame();
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
}

}  // namespace

namespace {

// A camera drawing into a render texture, over a red cube on the left of
// its view and a green one at its top.
class RenderTextureTest : public GlRendererTest {
 protected:
  // Runs after the base constructor, so mesh() and the screen's camera are ready. The map camera
  // looks along +Z from z = -20, which puts both cubes 10 units ahead, one 3 to the left and one 3
  // up. Its black background tells its picture from the screen's blue.
  RenderTextureTest() {
    engine::GameObject& o = world.createObject("MapCamera");
    o.transform().setPosition({0, 0, -20});
    mapCamera = &o.addComponent<engine::Camera>();
    mapCamera->targetTexture = "Map";
    mapCamera->targetTextureSize = 64;
    mapCamera->backgroundColor = {0, 0, 0, 1};
    mesh("cube", {-3, 0, -10}, {1, 0, 0, 1});
    mesh("cube", {0, 3, -10}, {0, 1, 0, 1});
  }
  engine::Camera* mapCamera = nullptr;
};

TEST_F(RenderTextureTest, ACameraWithARenderTextureDrawsIntoItAndTheGuiShowsItTheRightWayUp) {
  REQUIRE_GL();
  camera->transform().setPosition({0, 0, 30});  // the screen's camera looks away from the cubes
  step();
  // The camera's targetTexture name is used here like a sprite's name.
  engine::GUI::drawTexture(40, 60, 128, 128, "Map", {1, 1, 1, 1});
  const Image frame = draw();
  EXPECT_TRUE(near(frame.at(w() - 5, h() - 5), {0, 0, 255})) << "the screen's own view is untouched";
  // In the 128 pixel box this sample is 34 left of the middle, and the next one is 30 above it.
  // The opposite sides hold no cube, so a mirrored or upside-down picture would show black here.
  EXPECT_TRUE(near(frame.at(40 + 30, 60 + 64), {255, 0, 0}, 8)) << "left stays left";
  EXPECT_TRUE(near(frame.at(40 + 64, 60 + 34), {0, 255, 0}, 8)) << "top stays top";
  EXPECT_TRUE(near(frame.at(40 + 120, 60 + 120), {0, 0, 0}, 8)) << "its own background";
}

TEST_F(RenderTextureTest, ACullingMaskLeavesOutTheLayersItDoesNotHold) {
  REQUIRE_GL();
  // Leaves the screen's camera as the one that draws.
  mapCamera->gameObject().setActive(false);
  engine::MeshRenderer& marker = mesh("cube", {0, 0, 3}, {1, 1, 0, 1});
  marker.gameObject().setLayer(8);
  step();
  EXPECT_TRUE(near(draw().at(w() / 2, h() / 2), {255, 255, 0}));
  // Clears bit 8 and keeps the other 31, so objects on other layers would still show. The mask is
  // changed with no step, so it has to be read at draw time.
  camera->cullingMask = ~(1u << 8);
  EXPECT_TRUE(near(draw().at(w() / 2, h() / 2), {0, 0, 255}));
}

TEST_F(GlRendererTest, AdditiveParticlesBrightenWhatIsBehindThemInOneInstancedDraw) {
  REQUIRE_GL();
  engine::GameObject& o = world.createObject("Fire");
  // Kept inactive while it is set up, so that the burst starts with these settings and not with
  // the defaults.
  o.setActive(false);
  o.transform().setPosition({0, 0, 3});
  auto& fire = o.addComponent<engine::ParticleSystem>();
  fire.material = engine::makeMaterial("Particles/Additive");
  fire.material->color = fire.endColor = {1, 0, 0, 1};  // the same red all its life: 200 of them still add no green
  // With no steady emission, a limit that just fits the burst and a lifetime of 10, exactly 200
  // particles are alive after the step. Zero speed keeps them where they start.
  fire.emissionRate = 0;
  fire.burstCount = 200;
  fire.maxParticles = 200;
  fire.startSpeed = 0;
  fire.startLifetime = 10;
  fire.startSize = {0.5f, 0.5f};
  o.setActive(true);
  step();
  const Image frame = draw();
  // The many layers of red saturate at 255, while the background's blue is kept because adding
  // takes nothing away.
  EXPECT_TRUE(near(frame.at(w() / 2, h() / 2), {255, 0, 255})) << "red added to the blue background";
  EXPECT_TRUE(near(frame.at(5, 5), {0, 0, 255}));
  // The statistics describe the last render. No other mesh is in the scene, so 200 instances in
  // one draw call are the particles alone.
  EXPECT_EQ(renderer->stats().meshInstances, 200);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
}

}  // namespace
