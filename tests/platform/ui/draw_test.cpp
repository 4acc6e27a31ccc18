// What the canvas emits into the GUI pass: back to front in the hierarchy,
// in screen pixels, with fills, press tints and text sizes scaled; and
// OnGUI draws on top.

#include <gtest/gtest.h>

#include "platform/ui/dropdown.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using Kind = engine::GUI::DrawCommand::Kind;
using engine::Color;
using engine::GUI::FillMethod;
using engine::ui::Image;
using engine::ui::Text;

class DrawTest : public UiTest {
 protected:
  // Copies the commands, so a result stays as it was when a later step draws again.
  static std::vector<engine::GUI::DrawCommand> drawn() {
    const auto span = engine::GUI::commands();
    return {span.begin(), span.end()};
  }
};

TEST_F(DrawTest, WidgetsDrawBackToFrontWithTheirFillsAndOnGuiLandsOnTop) {
  engine::Screen::setSize(1920, 1080);  // 1.5 pixels per unit
  engine::GameObject& panel = widget(*root, "Panel", {100, 100, 400, 200});
  panel.addComponent<Image>().color = {0, 0, 0, 0.5f};
  Image& ring = widget(panel, "Ring", {10, 10, 100, 100}).addComponent<Image>();
  ring.sprite.path = "sprites/hand.png";
  ring.fillMethod = FillMethod::Radial360;
  ring.setFillAmount(0.25f);
  Text& label = widget(panel, "Label", {120, 10, 200, 40}).addComponent<Text>();
  label.text = "Healing 25 %";
  label.fontSize = 20;
  Image& bar = widget(*root, "Bar", {0, 0, 200, 20}).addComponent<Image>();  // no sprite: a cut rectangle
  bar.setFillAmount(0.5f);
  widget(*root, "Faded", {0, 0, 10, 10}).addComponent<Image>().setAlpha(0);  // draws nothing
  test::Probe& crosshair = probeOn("Crosshair");
  crosshair.onHook = [](test::Probe&, std::string_view hook) {
    if (hook == "OnGUI") engine::GUI::drawQuad(1, 2, 3, 4, {0, 1, 0, 1});
  };
  step();

  const auto commands = drawn();
  // Six things are added but five draw, as Faded has alpha 0. ASSERT stops here on a wrong count,
  // since the checks below index up to 4.
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0].kind, Kind::Quad);
  // At 1.5 pixels per unit, 100 becomes 150 and 400 by 200 becomes 600 by 300.
  EXPECT_EQ((Rect{commands[0].x, commands[0].y, commands[0].width, commands[0].height}), (Rect{150, 150, 600, 300}));
  EXPECT_EQ(commands[0].color, (Color{0, 0, 0, 0.5f}));

  EXPECT_EQ(commands[1].kind, Kind::Texture);
  EXPECT_EQ(commands[1].texture, "sprites/hand.png");
  EXPECT_EQ(commands[1].fillMethod, FillMethod::Radial360);
  EXPECT_EQ(commands[1].fillAmount, 0.25f);
  // Positions add up from the parent: (100 + 10) * 1.5 = 165, and the 100 units of width become
  // 150.
  EXPECT_EQ((Rect{commands[1].x, commands[1].y, commands[1].width, commands[1].height}), (Rect{165, 165, 150, 150}));

  EXPECT_EQ(commands[2].kind, Kind::Text);
  EXPECT_EQ(commands[2].text, "Healing 25 %");
  EXPECT_EQ(commands[2].fontSize, 30);

  EXPECT_EQ(commands[3].kind, Kind::Quad);
  // Without a sprite the fill shortens the quad itself: half of 200 units is 100, or 150 pixels,
  // while the full height of 20 becomes 30.
  EXPECT_EQ((Rect{commands[3].x, commands[3].y, commands[3].width, commands[3].height}), (Rect{0, 0, 150, 30}));

  EXPECT_EQ(commands[4].kind, Kind::Quad) << "the OnGUI draw comes last";
  EXPECT_EQ(commands[4].color, (Color{0, 1, 0, 1}));
}

TEST_F(DrawTest, PlainBarsAreCutFromTheirFillOrigin) {
  Image& bar = widget(*root, "Bar", {100, 100, 200, 40}).addComponent<Image>();
  bar.setFillAmount(0.25f);
  struct Case {
    FillMethod method;
    int origin;
    Rect expected;
  } cases[] = {
      {FillMethod::Horizontal, 0, {100, 100, 50, 40}},
      {FillMethod::Horizontal, 1, {250, 100, 50, 40}},
      {FillMethod::Vertical, 0, {100, 130, 200, 10}},  // from the bottom
      {FillMethod::Vertical, 1, {100, 100, 200, 10}},
  };
  // A quarter of 200 is 50 wide, and from the right edge it starts at 100 + 200 - 50 = 250. A
  // quarter of 40 is 10 high; y grows downwards, so a fill from the bottom starts at 100 + 40 - 10
  // = 130.
  for (const Case& c : cases) {
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    step();
    const auto commands = drawn();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ((Rect{commands[0].x, commands[0].y, commands[0].width, commands[0].height}), c.expected)
        << static_cast<int>(c.method) << " from " << c.origin;
  }
}

TEST_F(DrawTest, AButtonIsTintedWhileHeldAndWhenItCannotBeUsed) {
  engine::ui::Button& fire = button(*root, "Fire", {0, 0, 100, 100});
  fire.gameObject().getComponent<Image>()->color = {1, 0.5f, 1, 1};
  fire.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  fire.disabledColor = {1, 1, 1, 0.5f};
  step();
  EXPECT_EQ(drawn()[0].color, (Color{1, 0.5f, 1, 1}));
  press(1, {50, 50});
  // The tint multiplies the image colour channel by channel: 1 * 0.5, 0.5 * 0.5 and 1 * 0.5, with
  // alpha unchanged.
  EXPECT_EQ(drawn()[0].color, (Color{0.5f, 0.25f, 0.5f, 1}));
  release(1, {50, 50});
  fire.interactable = false;
  step();
  // The disabled tint has full colour and half alpha, so only the alpha of the image changes.
  EXPECT_EQ(drawn()[0].color, (Color{1, 0.5f, 1, 0.5f}));
}

TEST_F(DrawTest, AnOpenDropdownListCoversTheRestOfItsCanvas) {
  engine::GameObject& o = widget(*root, "Language", {0, 0, 200, 50});
  auto& dropdown = o.addComponent<engine::ui::Dropdown>();
  dropdown.options = {"en", "nl"};
  // Comes after the dropdown in the hierarchy and lies at 60 to 110, inside the list's 50 to 150,
  // so plain hierarchy order would paint it over the open list.
  widget(*root, "Later", {0, 60, 200, 50}).addComponent<Image>();
  dropdown.show();
  step();
  const auto commands = drawn();
  ASSERT_GE(commands.size(), 4u);
  EXPECT_EQ(commands[0].kind, Kind::Quad) << "the later sibling";
  EXPECT_EQ(commands[0].y, 60);
  EXPECT_EQ(commands[1].y, 50) << "then the list under the dropdown";
  // Two options of 50 each, the height of the dropdown itself.
  EXPECT_EQ(commands[1].height, 100);
  // The last option's text ends the pass, so nothing lands on top of the list.
  EXPECT_EQ(commands.back().text, "nl");
}

}  // namespace
}  // namespace uitest
