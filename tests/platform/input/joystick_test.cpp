// Virtual joysticks: the dead zone, which finger feeds which joystick, the
// keyboard and gamepad, the events and the two kinds of base.

#include "platform/input/joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/device/screen.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec2;
using engine::input::Axis;
using engine::input::Input;
using engine::input::Joystick;
using engine::input::JoystickKeys;
using engine::input::JoystickMove;
using engine::input::JoystickStick;
using engine::input::Key;
using engine::input::Owner;

// Hears every joystick, as the game's controls do.
class Listener : public engine::Component {
  ENGINE_COMPONENT(Listener, engine::Component)
  std::vector<JoystickMove> moves, ends;
  // The two events belong to the Joystick class, not to one joystick, so a single Listener hears
  // both sticks and tells them apart by the joystickName in each message.
  void OnEnable() override {
    Joystick::moved.add(this, &Listener::onMove);
    Joystick::moveEnded.add(this, &Listener::onEnd);
  }
  // Takes off the same owner and method pairs that OnEnable added. The events outlive any one
  // world, so an entry left behind would still name this component in later tests.
  void OnDisable() override {
    Joystick::moved.remove(this, &Listener::onMove);
    Joystick::moveEnded.remove(this, &Listener::onEnd);
  }
  void onMove(const JoystickMove& m) { moves.push_back(m); }
  void onEnd(const JoystickMove& m) { ends.push_back(m); }
  void clear() { moves.clear(), ends.clear(); }
};

// The type information is built on the first call and shared from then on, since a function's
// static is initialised once.
const engine::TypeInfo& Listener::staticType() {
  static const engine::TypeInfo info = engine::TypeInfo::build<Listener>("Listener");
  return info;
}
void Listener::reflect(engine::Reflector<Listener>&) {}

constexpr float kRadiusPixels = 100;

class JoystickTest : public test::WorldTest {
 protected:
  // The default member initialisers below have already run when this body starts, so left and
  // right refer to live components whose fields can be set here.
  JoystickTest() {
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    left.keys = JoystickKeys::Wasd;
    left.stick = JoystickStick::Left;
    right.regionMin = {0.5f, 0.35f};
    right.regionMax = {1, 1};
    right.restAnchor = {1, 1};
    right.restOffset = {-0.25f, 0.28f};
    right.keys = JoystickKeys::Arrows;
    right.stick = JoystickStick::Right;
    for (Joystick* j : {&left, &right}) {
      // The radius is stored in screen heights, so the pixel value is divided by the height;
      // view() later gives back 100 px at this screen size.
      j->radius = kRadiusPixels / engine::Screen::kDefaultHeight;
      j->deadZone = 0.2f;
    }
  }

  // Gives each joystick its own object, whose name is what the events carry as joystickName.
  Joystick& joystick(const char* name) { return world.createObject(name).addComponent<Joystick>(); }

  Input& input = world.service<Input>();
  Joystick& left = joystick("Move_Turn_Joystick_Left");
  Joystick& right = joystick("Move_Turn_Joystick_Right");
  Listener& heard = world.createObject("Listener").addComponent<Listener>();
};

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST(JoystickShape, RoundDeadZoneThenRescaledToTheRim) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec2 raw;
    float deadZone;
    Vec2 expected;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0}, 0.2f, {0, 0}, "centre"},
      {{0.1f, 0.1f}, 0.2f, {0, 0}, "inside the zone"},
      {{0.2f, 0}, 0.2f, {0, 0}, "on the zone's edge"},
      {{0.12f, 0.16f}, 0.2f, {0, 0}, "on the edge diagonally: the zone is round"},
      {{0.6f, 0}, 0.2f, {0.5f, 0}, "half way above the zone"},
      {{0, -0.6f}, 0.2f, {0, -0.5f}, "downward"},
      {{0.6f, 0.8f}, 0.2f, {0.6f, 0.8f}, "at the rim keeps its direction"},
      {{3, 4}, 0.2f, {0.6f, 0.8f}, "past the rim is clamped to it"},
      {{1, 1}, 0.2f, {0.70711f, 0.70711f}, "a keyboard diagonal is length 1"},
      {{0.3f, 0}, 0, {0.3f, 0}, "no dead zone"},
      {{1, 0}, 1, {1, 0}, "a zone of 1 is held below the rim"},
      {{0.5f, 0}, -1, {0.5f, 0}, "a negative zone counts as none"},
      {{kNaN, 0.5f}, 0.2f, {0, 0}, "NaN never comes out"},
  };
  // EXPECT_NEAR fails when the actual value is NaN, so the last case passes only if shape() really
  // returns numbers.
  for (const Case& c : cases) expectNear(Joystick::shape(c.raw, c.deadZone), c.expected, c.what);
}

TEST_F(JoystickTest, OneFingerPerJoystickASecondInTheSameRegionDoesNotStealIt) {
  input.touchDown(1, {200, 500});  // left region
  input.touchDown(2, {1000, 500});  // right region
  step();
  input.touchDown(3, {300, 600});  // left region again
  // 60 px of a 100 px radius is 0.6, which the dead zone of 0.2 turns into 0.5. Pixel y grows
  // downward, so the move from 500 to 440 below comes out as +0.5.
  input.touchMove(1, {260, 500});
  input.touchMove(2, {1000, 440});
  step();
  // Finger 3 moves alone in this frame, so a joystick that followed the latest moving touch would
  // show it here.
  input.touchMove(3, {400, 600});
  step();
  expectNear(left.axes(), {0.5f, 0}, "finger 1 moved 60 px right; finger 3 is ignored");
  expectNear(right.axes(), {0, 0.5f}, "finger 2 moved 60 px up");
  EXPECT_EQ(input.touch(3)->owner, Owner::None) << "left free for the look control";
  input.touchUp(1, {260, 500});
  // Finger 3 is still down inside the left region, so these frames give the released joystick a
  // chance to take it up.
  step();
  step();
  expectNear(left.axes(), {0, 0}, "finger 3 began while finger 1 held it: never ours");
}

TEST_F(JoystickTest, ATouchClaimedByTheUiNeverMovesAJoystick) {
  // The claim is made in the UI's part of the frame, and the joystick has to respect it in the
  // very frame the finger goes down. The later move of 100 px each way is far past the dead zone
  // and would raise events if the joystick had the finger.
  world.addHook(engine::FrameHook::UiDispatch, [this] {
    for (const auto& t : input.touches()) input.claim(t.id, Owner::Ui);
  });
  input.touchDown(1, {200, 500});
  step();
  input.touchMove(1, {300, 400});
  step();
  EXPECT_FALSE(left.held());
  EXPECT_TRUE(heard.moves.empty());
  EXPECT_TRUE(heard.ends.empty());
}

TEST_F(JoystickTest, ATouchThatBeganOutsideTheRegionDoesNotFeedIt) {
  input.touchDown(1, {200, 100});  // above the lower screen
  step();
  // The finger slides to the point where other tests start a hold, then 100 px further, so only
  // the place where it began keeps it out.
  input.touchMove(1, {200, 500});
  step();
  input.touchMove(1, {300, 500});
  step();
  EXPECT_FALSE(left.held());
}

TEST_F(JoystickTest, KeysGamepadAndMouseFeedTheirJoystick) {
  struct Case {
    const char* what;
    // The lambdas capture nothing and so convert to plain function pointers; one function both
    // presses and releases its input.
    void (*feed)(Input&, bool on);
    bool onLeft;
    Vec2 expected;
  };
  const Case cases[] = {
      {"W", [](Input& in, bool on) { in.setKey(Key::W, on); }, true, {0, 1}},
      {"A and S", [](Input& in, bool on) { in.setKey(Key::A, on), in.setKey(Key::S, on); }, true,
       {-0.70711f, -0.70711f}},
      {"right arrow", [](Input& in, bool on) { in.setKey(Key::Right, on); }, false, {1, 0}},
      {"left stick up 0.6", [](Input& in, bool on) { in.setAxis(Axis::LeftY, on ? 0.6f : 0); }, true,
       {0, 0.5f}},
      {"right stick left", [](Input& in, bool on) { in.setAxis(Axis::RightX, on ? -1.0f : 0); }, false,
       {-1, 0}},
      {"the mouse as a touch",
       [](Input& in, bool on) {
         // Down and move arrive in the same frame, yet the base is centred where the touch began:
         // 60 px below it gives -0.5 rather than zero.
         if (on) in.touchDown(engine::input::kMouseTouchId, {200, 500}), in.touchMove(engine::input::kMouseTouchId, {200, 560});
         else in.touchUp(engine::input::kMouseTouchId, {200, 560});
       },
       true, {0, -0.5f}},
  };
  for (const Case& c : cases) {
    Joystick& j = c.onLeft ? left : right;
    // The cases share one world, so what the last one was heard to do is dropped and each case
    // releases its own input before the next starts.
    heard.clear();
    c.feed(input, true);
    step(3);
    expectNear(j.axes(), c.expected, c.what);
    ASSERT_FALSE(heard.moves.empty()) << c.what;
    EXPECT_EQ(heard.moves.back().joystickName, j.gameObject().name()) << c.what;
    c.feed(input, false);
    step(2);
    EXPECT_FALSE(j.held()) << c.what;
    // The listener hears both joysticks, so exactly one end also shows that the other stayed
    // silent and that the second idle frame added nothing.
    ASSERT_EQ(heard.ends.size(), 1u) << c.what;
    EXPECT_EQ(heard.ends[0].joystickName, j.gameObject().name()) << c.what;
  }
}

TEST_F(JoystickTest, MovesEveryFrameOffCentreNoneInTheDeadZoneOneEndOnRelease) {
  input.touchDown(1, {200, 500});
  step(3);
  EXPECT_TRUE(left.held());
  EXPECT_TRUE(heard.moves.empty()) << "held at the centre is not off centre";
  // 80 px is 0.8 of the radius, and (0.8 - 0.2) / 0.8 = 0.75. The four frames stepped next must
  // give four moves, although the finger itself moves only once.
  input.touchMove(1, {200, 420});
  step(4);
  ASSERT_EQ(heard.moves.size(), 4u);
  expectNear(heard.moves.back().joystickAxis, {0, 0.75f}, "80 px up, zone 0.2");
  EXPECT_TRUE(heard.ends.empty());
  input.touchUp(1, {200, 420});
  step(3);
  EXPECT_EQ(heard.moves.size(), 4u) << "the frame the finger lifts is a release, not a move";
  ASSERT_EQ(heard.ends.size(), 1u);
  EXPECT_EQ(heard.ends[0].joystickName, "Move_Turn_Joystick_Left");
  expectNear(heard.ends[0].joystickAxis, {0, 0}, "move-end");
}

TEST_F(JoystickTest, DisablingAHeldJoystickEndsTheMove) {
  input.setKey(Key::D, true);
  step();
  left.setEnabled(false);
  // Checked before any step: disabling raises the end at once. The D key stays down through the
  // frames that follow, which must not raise a second one.
  ASSERT_EQ(heard.ends.size(), 1u);
  step(2);
  EXPECT_EQ(heard.ends.size(), 1u);
  EXPECT_FALSE(left.view().visible);
}

TEST_F(JoystickTest, AFloatingBaseAppearsUnderTheThumbAFixedOneStaysAtItsRestPlace) {
  const Vec2 rest{0.25f * 720, 720 - 0.28f * 720};  // from the lower-left corner, in screen heights
  // The same touch serves both halves: 60 px right of the rest place is zero for a floating base
  // and 0.5 for a fixed one.
  const Vec2 down{rest.x + 60, rest.y};
  input.touchDown(1, down);
  step();
  expectNear(left.view().baseCentre, down, "floating: base under the thumb");
  expectNear(left.axes(), {0, 0}, "floating: centred where it went down");
  input.touchUp(1, down);
  step(2);
  expectNear(left.view().baseCentre, rest, "released: back at the rest place");

  left.floating = false;
  input.touchDown(2, down);
  step();
  const engine::input::JoystickView v = left.view();
  expectNear(v.baseCentre, rest, "fixed base");
  expectNear(left.axes(), {0.5f, 0}, "60 px right of the fixed centre");
  // The knob shows the shaped value, not the finger: 0.5 of 100 px is 50 px, though the thumb is
  // 60 px away.
  expectNear(v.knob, {rest.x + 50, rest.y}, "knob at half the radius");
  EXPECT_NEAR(v.radius, kRadiusPixels, 1e-3f);
  EXPECT_TRUE(v.visible && v.held);
}

TEST_F(JoystickTest, TheRestPlaceKeepsItsDistanceFromTheCornerAtAnyAspect) {
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{2520, 1080}}) {
    engine::Screen::setSize(w, h);
    const Vec2 rest = right.view().baseCentre;
    // Both offsets scale with the height, x included. At 1024x768 the rest place is 0.25 * 768 =
    // 192 px from the right edge, and at 2520x1080 it is 270 px.
    EXPECT_NEAR(w - rest.x, 0.25f * h, 1e-2f) << w << "x" << h;
    EXPECT_NEAR(h - rest.y, 0.28f * h, 1e-2f) << w << "x" << h;
  }
  // The screen size is shared by the whole process, so it is put back for the tests that follow.
  engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST_F(JoystickTest, TheRendererFindsTheEnabledJoysticks) {
  step();
  EXPECT_EQ(Joystick::enabledJoysticks().size(), 2u);
  // Switching off the object, not the component, must also take the joystick off the list, and
  // without waiting for a step.
  right.gameObject().setActive(false);
  const auto shown = Joystick::enabledJoysticks();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], &left);
}

}  // namespace

namespace {

class JoystickSceneTest : public test::WorldTest {
 protected:
  // The scene's joysticks are made by the loader, which needs the component type registered before
  // a scene is loaded.
  JoystickSceneTest() { engine::ComponentRegistry::global().add<Joystick>(); }
};

TEST_F(JoystickSceneTest, SceneFilesNameTheKeysAndTheStick) {
  // loadSceneNow returns an error text or nothing, so nullopt means that the scene loaded.
  ASSERT_EQ(world.loadSceneNow("joysticks"), std::nullopt);
  auto* j = engine::GameObject::find("Move_Turn_Joystick_Left")->getComponent<Joystick>();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->keys, JoystickKeys::Wasd);
  EXPECT_EQ(j->stick, JoystickStick::Left);
  EXPECT_FALSE(j->floating);
  EXPECT_EQ(j->regionMax, Vec2(0.45f, 1));
}

TEST_F(JoystickSceneTest, AnUnknownKeySetIsRefusedWithTheChoices) {
  const auto error = world.loadSceneNow("bad_joystick_keys");
  ASSERT_TRUE(error.has_value());
  // The message has to list the accepted words and quote the refused one, so that whoever edits
  // the scene can mend it from the text alone.
  EXPECT_NE(error->find("none, wasd, arrows"), std::string::npos) << *error;
  EXPECT_NE(error->find("\"zqsd\""), std::string::npos) << *error;
}

}  // namespace
