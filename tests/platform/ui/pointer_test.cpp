// Pointer, key and pad input of the retained UI: who gets a touch, when a
// button clicks, sliders and dropdowns.

#include <gtest/gtest.h>

#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::input::Key;
using engine::input::Owner;
using engine::ui::Dropdown;
using engine::ui::Image;
using engine::ui::Slider;
using Entries = std::vector<std::string>;

// Sends touches, keys and pad buttons through the input layer and reads the effect from the
// widgets, the owner of each touch and the Probe's journal. A test builds its widgets, steps so
// that they are in place, and only then sends input. The press, release and tap helpers step by
// themselves; a move, key or pad button set directly needs a step before its effect is checked.
// The journal keeps growing, so tests with several phases clear it in between.
class PointerTest : public UiTest {};

TEST_F(PointerTest, TheTopmostWidgetUnderATouchTakesIt) {
  button(*root, "Back", {100, 100, 200, 100});
  button(*root, "Front", {150, 120, 200, 100});  // a later sibling: on top
  engine::GameObject& other = makeCanvas("Overlay", -1);  // enabled later, drawn first
  button(other, "Below", {100, 100, 300, 300});
  step();
  // The first point lies in all three buttons and goes to the front one, the second in Back and
  // Below, the third in Below alone. The canvas with the lower sorting order loses wherever it
  // overlaps the other.
  struct Case {
    Vec2 at;
    Entries clicked;
  } cases[] = {
      {{170, 150}, {"Front:Say Front"}},
      {{120, 110}, {"Back:Say Back"}},
      {{120, 300}, {"Below:Say Below"}},
      {{900, 600}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    test::journal().clear();
    tap(c.at);
    EXPECT_EQ(clicks(), c.clicked);
  }
}

TEST_F(PointerTest, BlockersTakeTheTouchAndNothingClicks) {
  button(*root, "Fire", {100, 100, 200, 200});
  engine::GameObject& panel = widget(*root, "Panel", {0, 0, 400, 400});
  // The panel is a later sibling than Fire and covers it. It has nothing to click, but as a
  // raycast target it still takes the touch.
  panel.addComponent<Image>().raycastTarget = true;
  engine::ui::Button& off = button(*root, "Off", {500, 100, 100, 100});
  // A button that is not interactable keeps the touch as its own, so the touch does not fall
  // through to whatever lies behind.
  off.interactable = false;
  widget(*root, "Deco", {500, 300, 100, 100}).addComponent<Image>();  // not a raycast target
  step();
  struct Case {
    Vec2 at;
    Owner owner;
  } cases[] = {{{150, 150}, Owner::Ui}, {{550, 150}, Owner::Ui}, {{550, 350}, Owner::None}};
  // Each case has its own touch id, so the owner read for it cannot be left over from an earlier
  // touch.
  int id = 1;
  for (const Case& c : cases) {
    press(id, c.at);
    EXPECT_EQ(input().touch(id)->owner, c.owner) << c.at.x << ", " << c.at.y;
    release(id, c.at);
    ++id;
  }
  EXPECT_TRUE(clicks().empty());
}

TEST_F(PointerTest, TheAdOverlayTakesTapsBeforeAnyWidget) {
  const auto banner = topLeftBanner();
  button(*root, "Pause", {0, 0, 100, 100});
  step(2);
  press(1, {50, 30});  // on the banner and the button
  // The overlay and the widgets both show up as Owner::Ui, so this check cannot tell which of them
  // took the touch. The click list at the end does: it holds one entry, from the second tap.
  EXPECT_EQ(input().touch(1)->owner, Owner::Ui);
  release(1, {50, 30});
  // The banner is 60 high and the button 100, so y = 80 is below the one and still on the other.
  tap({50, 80});  // the button only
  EXPECT_EQ(clicks(), Entries{"Pause:Say Pause"});
}

TEST_F(PointerTest, ATouchThatBeganOnAButtonNeverReachesAJoystick) {
  button(*root, "Fire", {1000, 500, 200, 200});
  step();
  press(1, {1100, 600});
  press(2, {200, 600});  // on nothing: the joystick's to take
  EXPECT_FALSE(input().claim(1, Owner::Joystick));
  EXPECT_TRUE(input().claim(2, Owner::Joystick));
  // Ownership is settled where the touch began. Moving it over to the free side neither releases
  // it nor lets the joystick claim it.
  input().touchMove(1, {300, 600});  // dragged over to the joystick's side
  step();
  EXPECT_EQ(input().touch(1)->owner, Owner::Ui);
  EXPECT_FALSE(input().claim(1, Owner::Joystick));
}

TEST_F(PointerTest, AButtonClicksOnReleaseOverItselfAndShowsItsPress) {
  engine::ui::Button& fire = button(*root, "Fire", {100, 100, 200, 200});
  step();
  press(1, {150, 150});
  EXPECT_TRUE(fire.isPressed());
  EXPECT_TRUE(clicks().empty()) << "no click before the release";
  // The release is at another point than the press but still on the button, which is enough for a
  // click.
  release(1, {160, 160});
  EXPECT_EQ(clicks(), Entries{"Fire:Say Fire"});
  EXPECT_FALSE(fire.isPressed());

  test::journal().clear();
  press(2, {150, 150});
  input().touchMove(2, {700, 700});
  step();
  release(2, {700, 700});
  EXPECT_TRUE(clicks().empty()) << "released away from it";

  press(3, {150, 150});
  // Hiding the button in mid-press must also drop its pressed state, or it would still look held
  // when shown again.
  fire.gameObject().setActive(false);
  release(3, {150, 150});
  EXPECT_TRUE(clicks().empty()) << "hidden while held";
  EXPECT_FALSE(fire.isPressed());
}

TEST_F(PointerTest, ShortcutKeysAndPadButtonsClickOncePerPress) {
  engine::ui::Button& fire = button(*root, "Fire", {0, 0, 10, 10});
  fire.shortcut = Key::Space;
  engine::ui::Button& grenade = button(*root, "Grenade", {20, 0, 10, 10});
  grenade.shortcut = Key::G;
  grenade.gamepadButton = engine::input::Button::North;
  step();
  input().setKey(Key::Space, true);
  step(3);  // held: one click
  // Space is still down here, so the pad's press may add only Grenade's click and no second one
  // for Fire.
  input().setButton(engine::input::Button::North, true);
  step();
  EXPECT_EQ(clicks(), (Entries{"Fire:Say Fire", "Grenade:Say Grenade"}));

  test::journal().clear();
  // The key goes up for a frame first, so that the next press is a new one. A key still held would
  // not click anyway, and the empty journal would prove nothing.
  input().setKey(Key::Space, false);
  step();
  fire.gameObject().setActive(false);
  input().setKey(Key::Space, true);
  step();
  EXPECT_TRUE(clicks().empty()) << "an inactive button ignores its key";
}

TEST_F(PointerTest, AShortcutLeavesAButtonThatADialogCovers) {
  engine::ui::Button& fire = button(*root, "Fire", {0, 0, 100, 100});
  fire.shortcut = Key::Space;
  // The dialog covers the whole canvas, so no part of the button can be touched, and its shortcut
  // is expected to go quiet with it.
  engine::GameObject& dialog = widget(*root, "Dialog", {0, 0, 1280, 720});
  dialog.addComponent<Image>().raycastTarget = true;
  step();
  input().setKey(Key::Space, true);
  step();
  EXPECT_TRUE(clicks().empty());
  input().setKey(Key::Space, false);
  dialog.setActive(false);
  step();
  input().setKey(Key::Space, true);
  step();
  EXPECT_EQ(clicks(), Entries{"Fire:Say Fire"});
}

TEST_F(PointerTest, SlidersFollowTheirTouchAndReportTheirValue) {
  engine::GameObject& o = widget(*root, "Sensitivity", {100, 100, 400, 40});
  auto& slider = o.addComponent<Slider>();
  auto& fill = widget(o, "Fill", {0, 0, 400, 40}).addComponent<Image>();
  slider.fillImage = engine::Ref<Image>(&fill);
  o.addComponent<test::Probe>();
  slider.onValueChanged.push_back({engine::Ref<engine::GameObject>(&o), "Probe", "Say", {}});
  step();
  // The value is the touch's place along the width: (200 - 100) / 400 = 0.25. The later moves give
  // 300 / 400 = 0.75 and then 2, which is clamped to 1.
  press(1, {200, 120});
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
  input().touchMove(1, {400, 300});  // off the slider vertically: still follows across
  step();
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  input().touchMove(1, {900, 120});
  step();
  EXPECT_FLOAT_EQ(slider.value(), 1);
  release(1, {900, 120});
  // One report for each of the three changes of value; the release changes nothing and adds none.
  EXPECT_EQ(clicks().size(), 3u);

  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  // 137 / 400 of the range is 3.425, which wholeNumbers turns into 3.
  press(2, {237, 120});  // 3.4 of 10
  EXPECT_EQ(slider.value(), 3);
  release(2, {237, 120});
}

TEST_F(PointerTest, ADropdownOpensChoosesAndClosesOnATapElsewhere) {
  engine::GameObject& o = widget(*root, "Language", {100, 100, 300, 50});
  o.addComponent<Image>();
  auto& dropdown = o.addComponent<Dropdown>();
  auto& caption = widget(o, "Caption", {0, 0, 300, 50}).addComponent<engine::ui::Text>();
  dropdown.captionText = engine::Ref<engine::ui::Text>(&caption);
  dropdown.options = {"English", "Nederlands", "日本語"};
  o.addComponent<test::Probe>();
  dropdown.onValueChanged.push_back({engine::Ref<engine::GameObject>(&o), "Probe", "Say", {}});
  button(*root, "UnderTheList", {100, 250, 300, 50});
  step();
  EXPECT_EQ(caption.text, "English");

  tap({200, 120});
  ASSERT_TRUE(dropdown.isExpanded());
  // If the rows follow the box at its own height of 50, row 2 runs from 250 to 300, exactly over
  // the button.
  tap({200, 275});  // row 2, over the button
  EXPECT_FALSE(dropdown.isExpanded());
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_EQ(caption.text, "日本語");
  // The single entry shows two things: the button under the list got no click, and filling in the
  // first caption was not reported as a change.
  EXPECT_EQ(clicks(), Entries{"Language:Say 2"});

  test::journal().clear();
  tap({200, 120});
  tap({900, 600});
  EXPECT_FALSE(dropdown.isExpanded());
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_TRUE(clicks().empty());
}

}  // namespace
}  // namespace uitest
