// The input layer: what a frame sees of touches, keys and the gamepad.

#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/world_fixture.h"

namespace {

using engine::Vec2;
using engine::input::Axis;
using engine::input::Input;
using engine::input::Key;
using engine::input::Owner;
using engine::input::Phase;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class InputTest : public test::WorldTest {
 protected:
  // The world's own input service: what a test feeds it becomes visible when step() runs the next
  // frame.
  Input& input = world.service<Input>();

  Phase phaseOf(int id) const {
    const auto* t = input.touch(id);
    EXPECT_NE(t, nullptr) << "touch " << id;
    return t ? t->phase : Phase::Canceled;
  }
};

TEST_F(InputTest, FedEventsShowFromTheNextFrame) {
  input.touchDown(1, {10, 20});
  input.setKey(Key::W, true);
  // Feeding only queues. Nothing can be read until a frame begins, so all readers in one frame see
  // the same state.
  EXPECT_TRUE(input.touches().empty());
  EXPECT_FALSE(input.keyHeld(Key::W));
  step();
  EXPECT_EQ(phaseOf(1), Phase::Began);
  EXPECT_TRUE(input.keyPressed(Key::W));
  step();
  EXPECT_EQ(phaseOf(1), Phase::Stationary);
  EXPECT_TRUE(input.keyHeld(Key::W));
  EXPECT_FALSE(input.keyPressed(Key::W));
}

TEST_F(InputTest, ATouchMovesEndsAndIsGoneAFrameLater) {
  input.touchDown(1, {10, 20});
  step();
  input.touchMove(1, {15, 18});
  // Moves between two frames are merged into one. The delta runs from the last frame's position,
  // (10, 20) to (20, 25), which is (10, 5), and not from the move before, which would give (5, 7).
  input.touchMove(1, {20, 25});
  step();
  ASSERT_EQ(phaseOf(1), Phase::Moved);
  EXPECT_EQ(input.touch(1)->delta, Vec2(10, 5));
  EXPECT_EQ(input.touch(1)->startPosition, Vec2(10, 20));
  input.touchUp(1, {20, 25});
  step();
  EXPECT_EQ(phaseOf(1), Phase::Ended);
  // The ended phase lasts one frame, so readers can react to it before the touch is gone.
  step();
  EXPECT_EQ(input.touch(1), nullptr);
}

TEST_F(InputTest, ATapBetweenTwoFramesIsSeenBeganThenEnded) {
  input.touchDown(7, {5, 5});
  input.touchUp(7, {5, 5});
  input.setKey(Key::Space, true);
  input.setKey(Key::Space, false);
  // Press and release arrived before the same frame, but showing both at once would hide the tap.
  // The release waits for the next frame.
  step();
  EXPECT_EQ(phaseOf(7), Phase::Began);
  EXPECT_TRUE(input.keyPressed(Key::Space));
  step();
  EXPECT_EQ(phaseOf(7), Phase::Ended);
  EXPECT_TRUE(input.keyReleased(Key::Space));
  EXPECT_FALSE(input.keyHeld(Key::Space));
}

// A hitch can queue a press, a release and a press again before one frame.
TEST_F(InputTest, ADownUpDownBetweenTwoFramesEndsHeld) {
  input.setKey(Key::W, true);
  input.setKey(Key::W, false);
  input.setKey(Key::W, true);
  input.touchDown(3, {1, 1});
  input.touchUp(3, {1, 1});
  input.touchDown(3, {2, 2});
  // Three changes to one key or touch need three frames: pressed, released, pressed again. The
  // waiting ones are shown in order and none is dropped.
  step();
  EXPECT_TRUE(input.keyPressed(Key::W));
  EXPECT_EQ(phaseOf(3), Phase::Began);
  step();
  EXPECT_TRUE(input.keyReleased(Key::W));
  EXPECT_EQ(phaseOf(3), Phase::Ended);
  step();
  EXPECT_TRUE(input.keyPressed(Key::W));
  EXPECT_EQ(phaseOf(3), Phase::Began);
  // With the queue used up nothing more changes, so the key stays held and the touch rests.
  step(3);
  EXPECT_TRUE(input.keyHeld(Key::W)) << "the last word was down";
  EXPECT_EQ(phaseOf(3), Phase::Stationary);
}

TEST_F(InputTest, AClaimedTouchBelongsToItsFirstReaderUntilItEnds) {
  input.touchDown(1, {0, 0});
  step();
  EXPECT_TRUE(input.claim(1, Owner::Ui));
  // The first claim wins. Claiming again as the same owner succeeds, so a reader may repeat its
  // claim in every frame.
  EXPECT_FALSE(input.claim(1, Owner::Joystick));
  input.touchMove(1, {3, 3});
  step();
  EXPECT_EQ(input.touch(1)->owner, Owner::Ui);
  EXPECT_TRUE(input.claim(1, Owner::Ui));
  EXPECT_FALSE(input.claim(2, Owner::Ui)) << "no such touch";
}

TEST_F(InputTest, NonFiniteValuesAreDroppedAndAxesClamped) {
  input.touchDown(1, {kNaN, 0});
  // One bad coordinate is enough to drop the whole touch, even though the other is valid.
  input.touchDown(2, {0, kInf});
  input.setAxis(Axis::LeftX, kNaN);
  // A stick axis is cut to 1, while a trigger has no negative side and is cut to 0. The NaN above
  // is ignored, which leaves that axis at rest.
  input.setAxis(Axis::LeftY, 3);
  input.setAxis(Axis::RightTrigger, -1);
  step();
  EXPECT_TRUE(input.touches().empty());
  EXPECT_EQ(input.axis(Axis::LeftX), 0);
  EXPECT_EQ(input.axis(Axis::LeftY), 1);
  EXPECT_EQ(input.axis(Axis::RightTrigger), 0);
}

TEST_F(InputTest, ATriggerPastHalfwayIsAlsoAButtonPress) {
  using engine::input::Button;
  // 0.4 is below the halfway point and 0.9 above it, so the button is pressed in the frame that
  // crosses over. Falling to 0.1 lets go again, and the other trigger takes no part.
  input.setAxis(Axis::RightTrigger, 0.4f);
  step();
  EXPECT_FALSE(input.buttonHeld(Button::RightTrigger));
  input.setAxis(Axis::RightTrigger, 0.9f);
  step();
  EXPECT_TRUE(input.buttonPressed(Button::RightTrigger));
  EXPECT_FLOAT_EQ(input.axis(Axis::RightTrigger), 0.9f);
  input.setAxis(Axis::RightTrigger, 0.1f);
  step();
  EXPECT_FALSE(input.buttonHeld(Button::RightTrigger));
  EXPECT_FALSE(input.buttonHeld(Button::LeftTrigger));
}

TEST_F(InputTest, ReleasingAllCancelsTouchesAndLetsGoOfEverything) {
  input.touchDown(1, {0, 0});
  input.setKey(Key::A, true);
  input.setAxis(Axis::LeftX, 0.7f);
  step();
  // The touch is reported as canceled rather than ended, so a reader can tell an interruption from
  // a finger that was lifted.
  input.releaseAll();
  step();
  EXPECT_EQ(phaseOf(1), Phase::Canceled);
  EXPECT_FALSE(input.keyHeld(Key::A));
  EXPECT_EQ(input.axis(Axis::LeftX), 0);
}

// What one layer queued before each frame, fed to another before the same
// frame, makes every frame look the same to both: taps that begin and end
// between two frames, a press and release that wait a frame, and a focus
// loss that drops what waited.
TEST_F(InputTest, WhatWasQueuedFedToAnotherLayerGivesItTheSameFrames) {
  // A second world has an input service of its own, so the two layers share no state and agree
  // only through what is handed over.
  engine::World other;
  Input& copy = other.service<Input>();
  // In frame 1 the release and the new press of W cannot both show at once, so the press waits.
  // Frame 4 releases all and then starts a touch, which must survive that release. Later frames
  // feed nothing and let the waiting events run out.
  auto feedFrame = [&](int frame) {
    switch (frame) {
      case 0: input.touchDown(1, {10, 20}); input.touchUp(1, {12, 20}); input.setKey(Key::W, true); break;
      case 1: input.setKey(Key::W, false); input.setKey(Key::W, true); input.setAxis(Axis::RightX, 0.5f); break;
      case 2: input.touchDown(2, {300, 40}); input.typeText("ok"); break;
      case 3: input.touchMove(2, {320, 41}); input.setKey(Key::Space, true); input.touchDown(4, {9, 9}); input.touchUp(4, {9, 9}); break;
      case 4: input.releaseAll(); input.touchDown(3, {5, 5}); break;
      default: break;
    }
  };
  // Turns what a reader can see into text, so that a mismatch prints readably. Each key gives
  // three digits for held, pressed and released: 110 is a key that has just gone down.
  auto picture = [](const Input& in) {
    std::vector<std::string> seen;
    for (const auto& t : in.touches())
      seen.push_back(std::to_string(t.id) + ":" + std::to_string(int(t.phase)) + "@" + std::to_string(t.position.x));
    for (Key k : {Key::W, Key::Space})
      seen.push_back(std::to_string(in.keyHeld(k)) + std::to_string(in.keyPressed(k)) + std::to_string(in.keyReleased(k)));
    seen.push_back(std::to_string(in.axis(Axis::RightX)) + in.typedText());
    return seen;
  };
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    feedFrame(frame);
    // Taken before step(), because the frame uses up the queue. The copies stay valid while the
    // other layer is fed.
    const std::vector<Input::Fed> queued(input.queued().begin(), input.queued().end());
    const std::string text = input.queuedText();
    // The queue alone cannot show that earlier waiting events were thrown away, so this flag goes
    // along with it. Without it the copy would still play out what the first layer dropped.
    const bool dropped = input.droppedSinceLastFrame();
    step();
    copy.feedRecorded(queued, text, dropped);
    other.step(1.0 / 60.0);
    EXPECT_EQ(picture(copy), picture(input));
  }
}

}  // namespace
