// SDL's events as the input layer sees them: fingers, the mouse, keys,
// the gamepad, and the device's back key.

#include "platform/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/device/screen.h"
#include "support/world_fixture.h"

namespace {

using engine::Vec2;
using engine::input::Axis;
using engine::input::Button;
using engine::input::Input;
using engine::input::Key;
using engine::input::kMouseTouchId;
using engine::input::Phase;

// Feeds hand-built SDL events into the input layer and checks what Input and the device's back key
// report afterwards. The builders start from a zeroed event and fill in just the fields a test
// needs. Events pass through the fixture's feed() into one SdlInputFeed, which remembers fingers
// between events, and the tests step the world before reading the result. Finger positions are
// fractions of the screen, while mouse positions are window points that windowToPixels scales.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The default source, 0, stands for an ordinary mouse; SDL marks mouse events it makes out of
// touches with SDL_TOUCH_MOUSEID instead.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

class SdlInputTest : public test::WorldTest {
 protected:
  void feed(const SDL_Event& e, float windowToPixels = 1) { sdl.feed(e, input, windowToPixels); }

  Input& input = world.service<Input>();
  engine::input::SdlInputFeed sdl;
};

TEST_F(SdlInputTest, FingersBecomeTouchesWithSmallIdsAtScreenPixels) {
  feed(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  feed(finger(SDL_FINGERDOWN, 42, 0.75f, 0.1f));
  step();
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[0].id, 0);
  EXPECT_EQ(input.touches()[0].position, Vec2(0.25f * engine::Screen::width(), 0.5f * engine::Screen::height()));
  EXPECT_EQ(input.touches()[1].id, 1);

  // Finger 9001 has id 0 and finger 42 has id 1; each keeps its id while the other changes phase
  // in the same frame.
  feed(finger(SDL_FINGERUP, 9001, 0.3f, 0.5f));
  feed(finger(SDL_FINGERMOTION, 42, 0.8f, 0.1f));
  step();
  EXPECT_EQ(input.touch(0)->phase, Phase::Ended);
  EXPECT_EQ(input.touch(1)->phase, Phase::Moved);
  // A new finger takes over id 0, which finger 9001 gave up, while finger 42 still holds id 1.
  feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  step(2);
  EXPECT_NE(input.touch(0), nullptr) << "a lifted finger's id is free again";
}

TEST_F(SdlInputTest, TheLeftMouseButtonIsOneTouchAndTouchMadeMouseEventsAreIgnored) {
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), 2);
  // On a touch screen the same contact also arrives as a finger event, so accepting this one would
  // count it twice.
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT));
  step();
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].id, kMouseTouchId);
  EXPECT_EQ(input.touches()[0].position, Vec2(200, 100)) << "window points scaled to drawable pixels";

  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 110;
  move.motion.y = 50;
  feed(move, 2);
  // The move and the release fall in one frame: the touch reads as Ended, at the scaled last
  // position, 110 * 2 = 220.
  feed(mouseButton(SDL_MOUSEBUTTONUP, 110, 50), 2);
  step();
  EXPECT_EQ(input.touch(kMouseTouchId)->phase, Phase::Ended);
  EXPECT_EQ(input.touch(kMouseTouchId)->position, Vec2(220, 100));
}

TEST_F(SdlInputTest, KeysAreMappedAndRepeatsIgnored) {
  struct Case {
    SDL_Scancode code;
    Key key;
  } cases[] = {{SDL_SCANCODE_W, Key::W},         {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_SPACE, Key::Space},
               {SDL_SCANCODE_G, Key::G},         {SDL_SCANCODE_R, Key::R},       {SDL_SCANCODE_ESCAPE, Key::Escape},
               {SDL_SCANCODE_KP_ENTER, Key::Return}, {SDL_SCANCODE_F3, Key::F3}};
  for (const Case& c : cases) {
    feed(key(SDL_KEYDOWN, c.code));
    step();
    EXPECT_TRUE(input.keyPressed(c.key)) << SDL_GetScancodeName(c.code);
    feed(key(SDL_KEYUP, c.code));
    // The repeat follows a release, so a feed that took it for a press would leave the key held.
    feed(key(SDL_KEYDOWN, c.code, true));
    step();
    EXPECT_FALSE(input.keyHeld(c.key)) << SDL_GetScancodeName(c.code) << ": a repeat is not a new press";
  }
}

TEST_F(SdlInputTest, EscapeAndTheGamepadBackButtonPressTheDeviceBackKeyForOneFrame) {
  feed(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  step();
  EXPECT_TRUE(engine::Device::backPressed());
  // Escape has not been released, so the back key follows the press and not the held state.
  step();
  EXPECT_FALSE(engine::Device::backPressed());

  input.setButton(Button::Back, true);
  step();
  EXPECT_TRUE(engine::Device::backPressed());
  step();
  EXPECT_FALSE(engine::Device::backPressed());

  // The step clears only a back press that the input layer raised itself.
  engine::Device::setBackPressed(true);  // raised by someone else: left alone
  step();
  EXPECT_TRUE(engine::Device::backPressed());
  // The flag is shared by the whole process, so it is lowered for later tests.
  engine::Device::setBackPressed(false);
}

TEST_F(SdlInputTest, GamepadEventsOfAnotherPadAreIgnored) {
  // No pad is open in a test: events name a pad the feed does not hold.
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 3;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The largest value SDL reports for an axis, so any leak from the other pad would show clearly.
  axis.caxis.value = 32767;
  feed(axis);
  step();
  EXPECT_EQ(input.axis(Axis::LeftX), 0);
}

}  // namespace
