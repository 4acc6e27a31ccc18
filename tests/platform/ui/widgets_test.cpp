// Image fills and alpha fades, and the widgets' scene fields.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/scene/load_context.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "support/world_fixture.h"

namespace {

using engine::ui::Image;
using engine::ui::Text;
using engine::ui::TextAlign;
using nlohmann::json;

// Checks the widgets both as live components and as the scene loader builds them from JSON. The
// live tests set fills or start fades on an image, step frames of 1/8 s and compare the alpha with
// a value worked out by hand. The loading tests pass the fields of one component through `build`
// and read the finished component, or expect a LoadError for a bad value. NaN and infinity stand
// for the inputs that a careless clamp would let through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class WidgetTest : public test::WorldTest {
 protected:
  // The loader looks components up by the type name in the JSON, so they must be registered before
  // `build` runs. The registry is global and this runs for each test, so `add` also meets types
  // that are already there.
  WidgetTest() {
    engine::ComponentRegistry::global().add<Image>();
    engine::ComponentRegistry::global().add<Text>();
    engine::ComponentRegistry::global().add<engine::ui::Button>();
    engine::ComponentRegistry::global().add<engine::ui::RectTransform>();
  }

  Image& image(std::string name = "Image") { return world.createObject(std::move(name)).addComponent<Image>(); }

  // Wraps the fields of one component in a template with a single object. `fields` is taken by
  // value because the type name is written into it. The caller owns the result, and a LoadError
  // passes straight through to the test.
  std::unique_ptr<engine::GameObject> build(const std::string& type, json fields) {
    fields["type"] = type;
    engine::LoadContext ctx("inline.json", &world.templates());
    return engine::scene_file::buildTemplate(json{{"name", "Widget"}, {"components", json::array({fields})}}, ctx);
  }
};

TEST_F(WidgetTest, FillAmountIsClampedToZeroToOne) {
  // NaN has its own row because every ordered comparison with it is false, so a clamp has to
  // decide on purpose where it goes; here that is 0.
  struct Case {
    float given, kept;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {kNaN, 0}, {kInf, 1}, {-kInf, 0}};
  Image& img = image();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    img.setFillAmount(c.given);
    EXPECT_EQ(img.fillAmount(), c.kept);
  }
}

TEST_F(WidgetTest, SceneFillAmountIsClampedToo) {
  // The amounts are doubles in the JSON and floats in the image, so the exact comparison expects
  // 0.4 to come out as 0.4f.
  for (auto [given, kept] : {std::pair{1.5, 1.0f}, std::pair{-2.0, 0.0f}, std::pair{0.4, 0.4f}}) {
    auto widget = build("Image", {{"fillAmount", given}, {"sprite", "sprites/health.png"}});
    const Image& img = *widget->getComponent<Image>();
    EXPECT_EQ(img.fillAmount(), kept) << given;
    EXPECT_EQ(img.sprite.path, "sprites/health.png");
  }
}

// Fades 1 -> 0 over one second, then steps four frames of 1/8 s of real time.
TEST_F(WidgetTest, CrossFadeRunsOnGameTimeOrRealTime) {
  // The alpha is 1 minus the time the fade has seen. At time scale 0.5, half a second is a quarter
  // of a second of game time, which leaves 0.75; with ignoreTimeScale the scale drops out.
  struct Case {
    float timeScale;
    bool ignoreTimeScale;
    float alphaAfterHalfASecond;
  } cases[] = {
      {1, false, 0.5f},
      {0.5f, false, 0.75f},
      {0, false, 1},  // paused: game time stands still
      {0, true, 0.5f},
      {0.5f, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << (c.ignoreTimeScale ? ", real time" : ""));
    world.clock().setTimeScale(c.timeScale);
    // A new image for each case starts at alpha 1, with no fade left over from the case before.
    Image& img = image();
    img.crossFadeAlpha(0, 1, c.ignoreTimeScale);
    step(4, kEighth);
    EXPECT_FLOAT_EQ(img.alpha(), c.alphaAfterHalfASecond);
  }
}

TEST_F(WidgetTest, CrossFadeEndsExactlyOnTheTarget) {
  Image& img = image();
  img.setAlpha(0.2f);
  img.crossFadeAlpha(0.9f, 0.5f, false);
  step(1, kEighth);
  // One of the four frames has passed, so a quarter of the way from 0.2 to 0.9: 0.375.
  EXPECT_FLOAT_EQ(img.alpha(), 0.2f + 0.7f / 4);
  step(3, kEighth);
  // An exact comparison: the last frame has to set the target itself, since a sum of steps could
  // miss it by a rounding error. The frames after it check that nothing moves on.
  EXPECT_EQ(img.alpha(), 0.9f);
  EXPECT_FALSE(img.isFading());
  step(4, kEighth);
  EXPECT_EQ(img.alpha(), 0.9f);
}

TEST_F(WidgetTest, ANewCrossFadeStartsFromTheAlphaOfTheMomentAndReplacesTheOld) {
  Image& img = image();
  img.crossFadeAlpha(0, 1, false);
  step(4, kEighth);
  ASSERT_FLOAT_EQ(img.alpha(), 0.5f);
  img.crossFadeAlpha(1, 1, true);
  step(2, kEighth);
  // The new fade starts at 0.5 and has covered a quarter of the way to 1, which is 0.625.
  EXPECT_FLOAT_EQ(img.alpha(), 0.5f + 0.5f * 0.25f);
  // These frames complete the new fade's second. They also go past the moment when the old one
  // would have reached 0.
  step(6, kEighth);
  EXPECT_EQ(img.alpha(), 1) << "the old fade toward 0 is gone";
}

TEST_F(WidgetTest, ZeroSecondsSetsTheAlphaAtOnceAndStopsAFade) {
  Image& img = image();
  img.crossFadeAlpha(0, 1, false);
  step(2, kEighth);
  // With no duration the target holds at once, before any step. The eight frames after it would
  // have finished the old fade if it were still there.
  img.crossFadeAlpha(0.8f, 0, false);
  EXPECT_EQ(img.alpha(), 0.8f);
  EXPECT_FALSE(img.isFading());
  step(8, kEighth);
  EXPECT_EQ(img.alpha(), 0.8f);
  // A negative duration acts like zero, and the target 3 is cut to 1.
  img.crossFadeAlpha(3, -1, false);
  EXPECT_EQ(img.alpha(), 1) << "targets are clamped like fills";
}

// A fade started from an Update that runs before the image's own Update
// must not count that frame.
TEST_F(WidgetTest, CrossFadeCountsFromTheCallWhateverTheUpdateOrder) {
  test::Probe& director = probeOn("Director");
  Image& img = image();
  step();  // both started
  director.onHook = [&img](test::Probe& self, std::string_view hook) {
    if (hook != "Update") return;
    img.crossFadeAlpha(0, 1, false);
    // The hook removes itself, otherwise it would start the fade again in every frame and the
    // alpha would never get going. It has to stay the last statement, because it replaces the
    // function that is running.
    self.onHook = nullptr;
  };
  step(1, kEighth);
  EXPECT_EQ(img.alpha(), 1);
  step(1, kEighth);
  // Only the second frame counts: 1 - 1/8 = 0.875.
  EXPECT_FLOAT_EQ(img.alpha(), 0.875f);
}

TEST_F(WidgetTest, TextReadsItsFieldsWithAlignmentByNameOrNumber) {
  auto widget = build("Text", {{"text", "击杀 12"}, {"font", "fonts/NotoSansCJK-Regular.ttc"}, {"fontSize", 32},
                               {"color", "#FFCC00"}, {"alignment", "MiddleCenter"}});
  const Text& text = *widget->getComponent<Text>();
  EXPECT_EQ(text.text, "击杀 12");
  EXPECT_EQ(text.font.path, "fonts/NotoSansCJK-Regular.ttc");
  EXPECT_EQ(text.fontSize, 32);
  // CC is 204, and 204 / 255 = 0.8. The colour names no alpha, which is read as 1.
  EXPECT_EQ(text.color, (engine::Color{1, 0.8f, 0, 1}));
  EXPECT_EQ(text.alignment, TextAlign::MiddleCenter);

  EXPECT_EQ(build("Text", {{"alignment", 8}})->getComponent<Text>()->alignment, TextAlign::LowerRight);
  // An unknown name, a number just past the last alignment, 8, and a boolean, which must not pass
  // for the number 1.
  for (json bad : {json("Centre"), json(9), json(true)}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_THROW(build("Text", {{"alignment", bad}}), engine::LoadError);
  }
}

TEST_F(WidgetTest, ButtonsReadTheirShortcutsByTheInputLayersNames) {
  auto widget = build("Button", {{"shortcut", "Space"}, {"gamepadButton", "North"}, {"interactable", false}});
  const auto& button = *widget->getComponent<engine::ui::Button>();
  EXPECT_EQ(button.shortcut, engine::input::Key::Space);
  EXPECT_EQ(button.gamepadButton, engine::input::Button::North);
  EXPECT_FALSE(button.interactable);
  // A null is accepted and means no shortcut, unlike the unknown names and numbers below, which
  // are errors.
  EXPECT_FALSE(build("Button", {{"shortcut", nullptr}})->getComponent<engine::ui::Button>()->shortcut);
  for (json bad : {json("Spacebar"), json(99), json(1.5)}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_THROW(build("Button", {{"shortcut", bad}}), engine::LoadError);
  }
}

// Writing an offset selects the corner-offset way of sizing.
TEST_F(WidgetTest, RectTransformsTakePositionAndSizeOrOffsets) {
  const engine::ui::Rect parent{0, 0, 1000, 500};
  auto sized = build("RectTransform", {{"anchorMin", {1, 0}}, {"anchorMax", {1, 0}}, {"pivot", {1, 0}},
                                       {"anchoredPosition", {-10, 10}}, {"sizeDelta", {100, 50}}});
  // The anchor and the pivot are both on the right edge: 1000 - 10 - 100 = 890 across, and 10 down
  // from the top.
  EXPECT_EQ(sized->getComponent<engine::ui::RectTransform>()->place(parent), (engine::ui::Rect{890, 10, 100, 50}));
  auto offsets = build("RectTransform", {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"offsetMin", {20, -80}},
                                         {"offsetMax", {-20, -10}}});
  // Both anchors are on the bottom edge, y = 500. The offsets give 500 - 80 = 420 to 500 - 10 =
  // 490 down, a height of 70, and 20 to 980 across, a width of 960.
  EXPECT_EQ(offsets->getComponent<engine::ui::RectTransform>()->place(parent), (engine::ui::Rect{20, 420, 960, 70}));
}

}  // namespace
