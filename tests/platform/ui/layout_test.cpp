// Canvas layout: anchored rectangles across screen shapes and densities,
// and the canvas scale modes.

#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::ui::Canvas;
using engine::ui::RectTransform;
using engine::ui::ScaleMode;

// Checks where canvas units end up in pixels. The tests build rectangles under the fixture's
// canvas, change the screen or the canvas, and read the result back from the UI system. No frame
// is stepped in between, so they count on a lookup giving the layout of the moment and not that of
// the last frame. The scale modes are checked on the canvas alone, by passing it a screen size.
class LayoutTest : public UiTest {
 protected:
  // An object without a place fails the test but yields an empty rectangle, so the remaining
  // checks still run instead of reading through null.
  Rect placedAt(const engine::GameObject& o) {
    const engine::ui::Placed* p = ui().find(o);
    EXPECT_NE(p, nullptr) << o.name();
    return p ? p->rect : Rect{};
  }

  // One point serves as both anchors and as the pivot, so `position` is the distance from the
  // parent's corner, edge or centre to the same point of the element. With {1, 1}, {-40, -40} and
  // a size of 160 on 1280 x 720, the right edge is at 1240 and the left one at 1080.
  RectTransform& anchored(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    engine::GameObject& o = world.createObject(name);
    o.transform().setParent(&root->transform(), false);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
  }
};

// The HUD's corners and centre on screens 4:3, 16:9 and 21:9, at one and
// at one and a half pixels per unit: each element keeps its size in units
// and its distance from its own edge; only the free space in between grows.
TEST_F(LayoutTest, AnchoredRectanglesHoldFromFourByThreeToTwentyOneByNine) {
  RectTransform& pause = anchored("Pause", {0, 0}, {20, 20}, {80, 80});            // top-left
  RectTransform& fire = anchored("Fire", {1, 1}, {-40, -40}, {160, 160});          // bottom-right
  RectTransform& dialog = anchored("Dialog", {0.5f, 0.5f}, {0, 0}, {600, 400});    // centre
  RectTransform& banner = anchored("Banner", {0.5f, 0}, {0, 10}, {300, 60});       // top edge, centred
  RectTransform& fader = anchored("Fader", {0, 0}, {0, 0}, {0, 0});
  // Stretching replaces the zero anchors and size set above: the fader keeps 10 units from every
  // edge, which makes it 1260 x 700 on a 1280 x 720 screen.
  fader.stretch({10, 10}, {-10, -10});

  // The expected rectangles are in pixels. On the screens 1080 high the scale is 1080 / 720 = 1.5,
  // so at 2520 wide the fire button's right edge is at 2520 - 60 = 2460 and its left edge 240
  // before that, at 2220.
  struct Case {
    int width, height;
    Rect pause, fire, dialog, banner, fader;
  } cases[] = {
      {960, 720, {20, 20, 80, 80}, {760, 520, 160, 160}, {180, 160, 600, 400}, {330, 10, 300, 60}, {10, 10, 940, 700}},
      {1280, 720, {20, 20, 80, 80}, {1080, 520, 160, 160}, {340, 160, 600, 400}, {490, 10, 300, 60}, {10, 10, 1260, 700}},
      {1680, 720, {20, 20, 80, 80}, {1480, 520, 160, 160}, {540, 160, 600, 400}, {690, 10, 300, 60}, {10, 10, 1660, 700}},
      {1440, 1080, {30, 30, 120, 120}, {1140, 780, 240, 240}, {270, 240, 900, 600}, {495, 15, 450, 90}, {15, 15, 1410, 1050}},
      {2520, 1080, {30, 30, 120, 120}, {2220, 780, 240, 240}, {810, 240, 900, 600}, {1035, 15, 450, 90}, {15, 15, 2490, 1050}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // The canvas stays the same while the screen changes under it. The fixture's destructor puts
    // the default size back for the next test.
    engine::Screen::setSize(c.width, c.height);
    EXPECT_EQ(placedAt(pause.gameObject()), c.pause);
    EXPECT_EQ(placedAt(fire.gameObject()), c.fire);
    EXPECT_EQ(placedAt(dialog.gameObject()), c.dialog);
    EXPECT_EQ(placedAt(banner.gameObject()), c.banner);
    EXPECT_EQ(placedAt(fader.gameObject()), c.fader);
  }
}

TEST_F(LayoutTest, ChildrenArePlacedInsideTheirParentAndPlainObjectsFillIt) {
  RectTransform& panel = anchored("Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
  engine::GameObject& group = world.createObject("Group");  // no rectangle of its own
  group.transform().setParent(&panel.transform(), false);
  engine::GameObject& close = widget(group, "Close", {360, 0, 40, 40});
  // The group takes over the panel's rectangle, centred at (1280 - 400) / 2 = 440 and (720 - 200)
  // / 2 = 260. The button inside it then starts at 440 + 360 = 800.
  EXPECT_EQ(placedAt(group), (Rect{440, 260, 400, 200}));
  EXPECT_EQ(placedAt(close), (Rect{800, 260, 40, 40}));
}

TEST_F(LayoutTest, ScaleModesTurnUnitsIntoPixels) {
  Canvas& canvas = *root->getComponent<Canvas>();
  // A match of 1 follows the height, 1440 / 720 = 2, and 0 follows the width, 2560 / 1280 = 2. At
  // 0.5 the width's 2 and the height's 1 meet at their geometric mean, the square root of 2.
  struct Case {
    ScaleMode mode;
    float match, constant;
    int width, height;
    float scale;
  } cases[] = {
      {ScaleMode::ScaleWithScreenSize, 1, 1, 2560, 1440, 2},
      {ScaleMode::ScaleWithScreenSize, 0, 1, 2560, 720, 2},
      {ScaleMode::ScaleWithScreenSize, 0.5f, 1, 2560, 720, std::sqrt(2.0f)},  // halfway on a log scale
      {ScaleMode::ConstantPixelSize, 1, 3, 1280, 720, 3},
      {ScaleMode::ConstantPixelSize, 1, -1, 1280, 720, 1},  // refused, with a warning
  };
  for (const Case& c : cases) {
    canvas.uiScaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    canvas.scaleFactor = c.constant;
    EXPECT_FLOAT_EQ(canvas.scaleFor(c.width, c.height), c.scale) << c.width << " x " << c.height;
  }
}

TEST_F(LayoutTest, InactiveObjectsAndDisabledCanvasesAreLeftOut) {
  engine::GameObject& hidden = widget(*root, "Hidden", {0, 0, 10, 10});
  hidden.setActive(false);
  EXPECT_EQ(ui().find(hidden), nullptr);
  // This is the only canvas in the world, so without it the layout has nothing left to hold.
  root->getComponent<Canvas>()->setEnabled(false);
  EXPECT_TRUE(ui().layout().empty());
}

}  // namespace
}  // namespace uitest
