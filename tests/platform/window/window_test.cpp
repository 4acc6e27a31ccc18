// The window's own events: focus, minimising and closing, as the frame
// loop sees them.

#include "platform/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "support/world_fixture.h"

namespace {

using engine::input::Key;

// Feeds made-up SDL events through a real window and checks what the frame loop can ask of it:
// whether it is in the background, whether closing was requested, and what the input and the
// device's background event report. An event takes effect in pollEvents, while key states change
// only at the next step.
class WindowTest : public test::WorldTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // The last argument 0 keeps a video driver already chosen in the environment. Without a
    // display, SDL can still make a window off screen.
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window = engine::Window::open({320, 180, false, false, "test"});
    // Skipping in SetUp keeps the test body from running, so the tests may use the window without
    // a null check.
    if (!window) GTEST_SKIP() << "no window can be made here";
    window->pollEvents(&input);  // what the window system said on opening
  }

  // Queues the event and polls at once, so the window's state is up to date on return.
  void push(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
    window->pollEvents(&input);
  }

  std::unique_ptr<engine::Window> window;
  engine::input::Input& input = world.service<engine::input::Input>();
};

TEST_F(WindowTest, LosingFocusOrBeingMinimisedHoldsTheGameAndLetsGoOfTheKeys) {
  struct Case {
    Uint8 away, back;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
               {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
  for (const Case& c : cases) {
    // Each case must start in the foreground, which also confirms that the previous case came back
    // fully.
    ASSERT_FALSE(window->inBackground());
    input.setKey(Key::W, true);
    step();
    ASSERT_TRUE(input.keyHeld(Key::W));
    push(c.away);
    EXPECT_TRUE(window->inBackground());
    // The release reaches keyHeld only with a step, as the press did above.
    step();
    EXPECT_FALSE(input.keyHeld(Key::W)) << "a key held while the window went away never reports its release";
    push(c.back);
    EXPECT_FALSE(window->inBackground());
  }
}

TEST_F(WindowTest, GoingIntoTheBackgroundTellsTheGameOncePerGoingAway) {
  int told = 0;
  // The handler captures a local by reference and is registered under this fixture, so it has to
  // be removed before the test ends.
  engine::Device::onSentToBackground().add(this, [&] { ++told; });
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(told, 1);
  push(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_EQ(told, 1) << "already away";
  push(SDL_WINDOWEVENT_RESTORED);
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(told, 1);
  // After a full return, going away counts afresh, this time by minimising first.
  push(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_EQ(told, 2);
  push(SDL_WINDOWEVENT_RESTORED);
  engine::Device::onSentToBackground().remove(this);
}

TEST_F(WindowTest, ARecordingWindowStaysInTheForegroundWhateverTheWindowSystemSays) {
  // The window from SetUp is closed before the recording one opens, so only one exists at a time.
  window.reset();
  engine::WindowOptions options{320, 180, false, false, "test"};
  options.recording = true;
  window = engine::Window::open(options);
  ASSERT_TRUE(window);
  window->pollEvents(&input);
  int told = 0;
  engine::Device::onSentToBackground().add(this, [&] { ++told; });
  // No return event is sent between the two, since the window must never have left the foreground.
  for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    push(away);
    EXPECT_FALSE(window->inBackground());
  }
  EXPECT_EQ(told, 0);
  engine::Device::onSentToBackground().remove(this);
}

TEST_F(WindowTest, ClosingTheWindowAsksTheLoopToEnd) {
  EXPECT_FALSE(window->closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->pollEvents(&input);
  EXPECT_TRUE(window->closeRequested());
}

}  // namespace
