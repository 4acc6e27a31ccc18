// The text field (typing, its limit, Backspace on UTF-8, the end of an
// edit) and the tweens (curves, reverse, back and forth, paused time).

#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/tween.h"
#include "ui_fixture.h"

namespace {

using engine::ui::InputField;
using engine::ui::Tween;

// Runs a text field and a set of tweens through real frames and checks what they leave behind. The
// constructor wires a field to a child text and a Probe. The typing and key helpers then feed the
// input layer and step, so a check after them sees a finished frame. The tween tests build their
// tweens stopped, start them by hand and measure them in frames of 1/60 s. The curve test needs no
// world, because it calls the easing function directly.
class InputFieldTest : public uitest::UiTest {
 protected:
  InputFieldTest() {
    engine::GameObject& o = widget(*root, "Name", {100, 100, 300, 60});
    o.addComponent<engine::ui::Image>();
    field = &o.addComponent<InputField>();
    shown = &widget(o, "Text", {0, 0, 300, 60}).addComponent<engine::ui::Text>();
    field->textComponent = engine::Ref<engine::ui::Text>(shown);
    o.addComponent<test::Probe>();
    // The binding's own argument is empty, yet the tests expect "Say" to be journalled with the
    // field's text, so that text has to come from the end of the edit.
    field->onEndEdit.push_back({engine::Ref<engine::GameObject>(&o), "Probe", "Say", {}});
    step();
  }
  void type(const std::string& utf8) {
    input().typeText(utf8);
    step();
  }
  // Down and up get a frame each, so two calls in a row are two presses and not one held key.
  void key(engine::input::Key k) {
    input().setKey(k, true);
    step();
    input().setKey(k, false);
    step();
  }
  InputField* field = nullptr;
  engine::ui::Text* shown = nullptr;
};

TEST_F(InputFieldTest, ATapStartsAnEditThatTakesTypedTextUpToItsLimitAndReturnEndsIt) {
  type("ignored");
  EXPECT_EQ(field->text, "") << "nothing is typed into a field that is not being edited";
  tap({150, 120});
  ASSERT_TRUE(field->isEditing());
  EXPECT_TRUE(input().textInputWanted()) << "the system's keyboard is asked for";
  // The limit counts characters: "Zoë" takes three of the six, "世界" two and the first "!" the
  // last, so the second "!" is dropped. The text kept is 11 bytes long.
  field->characterLimit = 6;
  type("Zoë");
  type("\x01");  // a control character is not text
  type("世界!!");
  EXPECT_EQ(field->text, "Zoë世界!") << "six characters, however many bytes";
  key(engine::input::Key::Backspace);
  key(engine::input::Key::Backspace);
  EXPECT_EQ(field->text, "Zoë世") << "Backspace takes a whole character";
  key(engine::input::Key::Return);
  EXPECT_FALSE(field->isEditing());
  EXPECT_FALSE(input().textInputWanted());
  EXPECT_EQ(shown->text, "Zoë世") << "no caret once the edit is over";
  EXPECT_EQ(clicks(), (std::vector<std::string>{"Name:Say Zoë世"})) << "the edit's end hands on the text";
}

TEST_F(InputFieldTest, ATapElsewhereEndsTheEdit) {
  tap({150, 120});
  type("Ann");
  // The field covers 100 to 400 across and 100 to 160 down, so this point misses it. The edit ends
  // without Return and still reports its text once.
  tap({900, 600});
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(clicks(), (std::vector<std::string>{"Name:Say Ann"}));
}

class TweenTest : public uitest::UiTest {
 protected:
  // With playOnEnable off nothing moves before the test calls a Play method, which leaves it time
  // to set a delay or a loop on the returned tween.
  Tween& tweenOn(engine::GameObject& o, engine::ui::TweenProperty property, engine::Vec2 from, engine::Vec2 to) {
    Tween& t = o.addComponent<Tween>();
    t.property = property;
    t.from = from;
    t.to = to;
    t.duration = 1;
    t.playOnEnable = false;
    return t;
  }
};

TEST_F(TweenTest, EachPropertyMovesFromItsStartToItsEndAfterTheDelay) {
  engine::GameObject& o = widget(*root, "Panel", {0, 0, 200, 100});
  auto& image = o.addComponent<engine::ui::Image>();
  auto& rect = *o.getComponent<engine::ui::RectTransform>();
  Tween& alpha = tweenOn(o, engine::ui::TweenProperty::Alpha, {0, 0}, {1, 1});
  Tween& move = tweenOn(o, engine::ui::TweenProperty::Position, {0, 0}, {-300, 40});
  Tween& grow = tweenOn(o, engine::ui::TweenProperty::Scale, {0.5f, 0.5f}, {1, 2});
  alpha.startDelay = 0.5f;
  for (Tween* t : {&alpha, &move, &grow}) t->PlayForward();
  // The two tweens without a delay are half way through their second. The position moves 300 / 60
  // = 5 units a frame, so the tolerance of 6 allows for about one frame. The width is 200 * 0.75 =
  // 150.
  step(30, 1.0 / 60.0);  // 0.5 s
  EXPECT_FLOAT_EQ(image.alpha(), 0) << "the delay holds the alpha at its start";
  EXPECT_NEAR(rect.anchoredPosition.x, -150, 6);
  EXPECT_NEAR(rect.sizeDelta.x, 150, 3) << "half way from half its size to all of it";
  // Two more seconds outlast the alpha's half second of delay plus its second of fading.
  step(120, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(image.alpha(), 1);
  EXPECT_EQ(rect.anchoredPosition, engine::Vec2(-300, 40));
  // The scale multiplies the size the panel had at the start: 200 x 100 by (1, 2) gives 200 x 200.
  // The reverse run below ends at half of that same first size, 100 x 50, not at half of the
  // current one.
  EXPECT_EQ(rect.sizeDelta, engine::Vec2(200, 200));
  EXPECT_FALSE(grow.isPlaying());

  grow.PlayReverse();
  step(90, 1.0 / 60.0);
  EXPECT_EQ(rect.sizeDelta, engine::Vec2(100, 50)) << "in reverse it ends where it started";
}

TEST_F(TweenTest, APausedGameHoldsATweenUnlessItIgnoresTheTimeScale) {
  engine::GameObject& a = widget(*root, "A", {0, 0, 10, 10});
  engine::GameObject& b = widget(*root, "B", {0, 0, 10, 10});
  Tween& scaled = tweenOn(a, engine::ui::TweenProperty::Position, {0, 0}, {100, 0});
  Tween& unscaled = tweenOn(b, engine::ui::TweenProperty::Position, {0, 0}, {100, 0});
  unscaled.ignoreTimeScale = true;
  unscaled.loop = engine::ui::TweenLoop::PingPong;
  scaled.PlayForward();
  unscaled.PlayForward();
  engine::Time::setTimeScale(0);
  // One and a half seconds of real time: the unscaled tween needs one second to get there and is
  // half way back after the rest, so its progress is 0.5. The tolerance is a little over one
  // frame, 1/60.
  step(90, 1.0 / 60.0);
  engine::Time::setTimeScale(1);
  EXPECT_FLOAT_EQ(scaled.progress(), 0);
  EXPECT_NEAR(unscaled.progress(), 0.5f, 0.02f) << "there and half way back";
  EXPECT_TRUE(unscaled.isPlaying()) << "back and forth never ends";
}

TEST(TweenCurve, EveryCurveRunsFromZeroToOneAndTheEasedOnesBendTheRightWay) {
  using engine::ui::TweenCurve;
  for (TweenCurve c : {TweenCurve::Linear, TweenCurve::EaseIn, TweenCurve::EaseOut, TweenCurve::EaseInOut}) {
    EXPECT_FLOAT_EQ(Tween::ease(c, 0), 0);
    EXPECT_FLOAT_EQ(Tween::ease(c, 1), 1);
    EXPECT_FLOAT_EQ(Tween::ease(c, 2), 1) << "clamped";
  }
  // All the curves share their end points, so only the middle tells them apart: EaseIn lags behind
  // the straight line there and EaseOut runs ahead of it.
  EXPECT_LT(Tween::ease(TweenCurve::EaseIn, 0.5f), 0.5f);
  EXPECT_GT(Tween::ease(TweenCurve::EaseOut, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Tween::ease(TweenCurve::EaseInOut, 0.5f), 0.5f);
}

}  // namespace
